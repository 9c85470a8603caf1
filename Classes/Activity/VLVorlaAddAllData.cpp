/*
 * Maps the hub's reply into its two lists, using a mapping built on the first call and reused
 * afterwards.
 */
#include "VLVorlaAddAllData.h"

VLVorlaAddAllData VLVorlaAddAllData::fromReply(const QJsonObject& reply) {
  static const auto mapping = ModelMap<VLVorlaAddAllData>()
                                  .list("banner", &VLVorlaAddAllData::banner, VLVorlaAddMainModel::map())
                                  .list("activities", &VLVorlaAddAllData::activities, VLVorlaAddMainModel::map());
  return mapping.fromJson(reply);
}

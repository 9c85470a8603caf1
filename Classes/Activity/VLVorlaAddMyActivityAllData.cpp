/*
 * Turns the JSON reply into typed totals and rows with two key tables, the row table nested in the
 * other to read the "activities" array.
 */
#include "VLVorlaAddMyActivityAllData.h"

VLVorlaAddMyActivityAllData VLVorlaAddMyActivityAllData::fromReply(const QJsonObject& reply) {
  // Static, so both tables are built on the first call and reused; rowMap has to exist before
  // mapping takes it in.
  static const auto rowMap = ModelMap<VLVorlaAddMyActivityModel>()
                                 .field("activityId", &VLVorlaAddMyActivityModel::activityId)
                                 .field("activityName", &VLVorlaAddMyActivityModel::activityName)
                                 .field("insistDays", &VLVorlaAddMyActivityModel::insistDays)
                                 .field("hasLaunched", &VLVorlaAddMyActivityModel::hasLaunched);
  static const auto mapping = ModelMap<VLVorlaAddMyActivityAllData>()
                                  .field("moneyCount", &VLVorlaAddMyActivityAllData::moneyCount)
                                  .field("coin", &VLVorlaAddMyActivityAllData::coin)
                                  .list("activities", &VLVorlaAddMyActivityAllData::activities, rowMap);
  return mapping.fromJson(reply);
}

/*
 * Ties the reply's keys to the activity record's members, for the hub's two lists and the detail
 * page alike.
 */
#include "VLVorlaAddMainModel.h"

const ModelMap<VLVorlaAddMainModel>& VLVorlaAddMainModel::map() {
  // Built on the first call and shared by reference from then on. A member without an entry here
  // is not filled from a reply. The cellHeight read here does not last on the detail page, where
  // row 1 overwrites it with the measured height.
  static const auto mapping = ModelMap<VLVorlaAddMainModel>()
                                  .field("activityID", &VLVorlaAddMainModel::activityID)
                                  .field("activityTitleImage", &VLVorlaAddMainModel::activityTitleImage)
                                  .field("activityTitle", &VLVorlaAddMainModel::activityTitle)
                                  .field("joinNumber", &VLVorlaAddMainModel::joinNumber)
                                  .field("hasJoined", &VLVorlaAddMainModel::hasJoined)
                                  .field("activityBanner", &VLVorlaAddMainModel::activityBanner)
                                  .field("date", &VLVorlaAddMainModel::date)
                                  .field("address", &VLVorlaAddMainModel::address)
                                  .field("activityDescription", &VLVorlaAddMainModel::activityDescription)
                                  .field("cellHeight", &VLVorlaAddMainModel::cellHeight)
                                  .field("insistDays", &VLVorlaAddMainModel::insistDays);
  return mapping;
}

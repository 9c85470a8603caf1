#pragma once
// Whether the user subscribes anything in a channel's group (item number 2 to 5), for the logged-in user (the
// structured lists) and the logged-out one (the flat lists). A group the record does not hold answers false.

#include <QtGlobal>

class VLUserWhetherSubscriptionModel {
public:
  VLUserWhetherSubscriptionModel() = delete;

  static bool loginUserWhetherSubscription(qint64 itemNumber);
  static bool noLoginUserWhetherSubscription(qint64 itemNumber);
  // The one the current login state asks.
  static bool currentUserWhetherSubscription(qint64 itemNumber);
};

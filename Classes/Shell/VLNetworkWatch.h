#pragma once
// The application's network watcher, started at launch and kept for the life of the process: the request gate
// (VLWhetherReachableModel) asks it whether the outside world can be reached, and its changes become the app-wide
// notifications "NotReachable", "USER_RELOGIN_SUCCEED" and "LOCAL_RELOGIN". The watched host is the setting
// "reachabilityHost". Owned by the application delegate.

#include "Foundation/Subscription.h"

#include <memory>

class Reachability;
struct Notification;

class VLNetworkWatch {
public:
  // Starts the watcher and makes it the request gate's answer.
  void start();
  std::shared_ptr<Reachability> reach() const { return reach_; }
  bool isReachable() const;
  // "kNetworkReachabilityChangedNotification": a regained connection counts once the content server answers.
  void reachabilityChanged(const Notification& notification);

private:
  std::shared_ptr<Reachability> reach_;
  Subscription reachabilitySubscription_;
};

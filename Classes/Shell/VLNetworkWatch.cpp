#include "VLNetworkWatch.h"

#include "AppDelegate.h"
#include "Reachability.h"
#include "ServerProbe.h"

#include "Other/VLLoginSingle.h"
#include "Other/VLServerBase.h"
#include "Other/VLWhetherReachableModel.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/Settings.h"
#include "Foundation/SystemLog.h"

namespace {

// Any public web host will do: the watcher only tells whether the outside world can be reached.
const QString kDefaultReachabilityHost = QStringLiteral("www.example.com");

// The request gate's answer: the watcher of the delegate of the moment.
bool watcherReachable() {
  const auto delegate = AppDelegate::shared();
  return delegate && delegate->networkWatch().isReachable();
}

}  // namespace

void VLNetworkWatch::start() {
  reachabilitySubscription_ = NotificationCenter::defaultCenter().addObserver(
      this, &VLNetworkWatch::reachabilityChanged, kNetworkReachabilityChangedNotification);
  reach_ = Reachability::reachabilityWithHostName(
      Settings::stringValue(QStringLiteral("reachabilityHost"), kDefaultReachabilityHost));
  if (reach_) reach_->startNotifier();
  VLWhetherReachableModel::setReachabilityQuestion(watcherReachable);
}

// Over any kind of connection.
bool VLNetworkWatch::isReachable() const {
  if (!reach_) return false;
  const int status = reach_->currentReachabilityStatus();
  return status >= Reachability::ReachableViaWiFi && status <= Reachability::ReachableVia4G;
}

void VLNetworkWatch::reachabilityChanged(const Notification& notification) {
  const auto record = VLLoginSingle::newinstance();
  // The notification's object is the watcher that changed; only ours post under this name.
  const auto* watcher = static_cast<const Reachability*>(notification.object);
  const int status = watcher ? watcher->currentReachabilityStatus() : Reachability::NotReachable;
  auto& center = NotificationCenter::defaultCenter();
  switch (status) {
    case Reachability::NotReachable:
      center.postNotificationName(QStringLiteral("NotReachable"));
      NSLog(QStringLiteral("Notification Says Unreachable"));
      break;
    case Reachability::ReachableViaWiFi:
    case Reachability::ReachableViaWWAN:
      if (ServerProbe::answers(VLServerBase::shortBase() + QStringLiteral("/subscri/getNewSubscriPage"))) {
        center.postNotificationName(record->isLogined ? QStringLiteral("USER_RELOGIN_SUCCEED")
                                                      : QStringLiteral("LOCAL_RELOGIN"));
      } else {
        center.postNotificationName(QStringLiteral("NotReachable"));
      }
      break;
    default:
      // A change to a cellular connection of known radio technology.
      break;
  }
}

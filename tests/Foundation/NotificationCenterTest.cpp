#include "Foundation/NotificationCenter.h"

#include <gtest/gtest.h>

namespace {
struct Listener {
  QStringList heard;
  void onEvent(const Notification& n) { heard << n.name + ":" + n.userInfo.value("k").toString(); }
};
}  // namespace

TEST(NotificationCenter, DeliversInRegistrationOrderFilteredByNameAndObject) {
  auto& center = NotificationCenter::defaultCenter();
  QStringList order;
  int sender = 0, otherSender = 0;
  center.addObserverForName("A", nullptr, [&](const Notification&) { order << "any-sender"; });
  center.addObserverForName("A", &sender, [&](const Notification&) { order << "this-sender"; });
  center.addObserverForName("B", nullptr, [&](const Notification&) { order << "B"; });
  center.postNotificationName("A", &sender);
  center.postNotificationName("A", &otherSender);
  EXPECT_EQ(order, QStringList({"any-sender", "this-sender", "any-sender"}));
}

TEST(NotificationCenter, MemberFormAndRemovalByObserverAndName) {
  auto& center = NotificationCenter::defaultCenter();
  Listener listener;
  center.addObserver(&listener, &Listener::onEvent, "USER_RELOGIN_SUCCEED");
  center.addObserver(&listener, &Listener::onEvent, "NotReachable");
  center.postNotificationName("USER_RELOGIN_SUCCEED", nullptr, {{"k", "v"}});
  center.removeObserver(&listener, "USER_RELOGIN_SUCCEED");
  center.postNotificationName("USER_RELOGIN_SUCCEED");
  center.postNotificationName("NotReachable");
  center.removeObserver(&listener);
  center.postNotificationName("NotReachable");
  EXPECT_EQ(listener.heard, QStringList({"USER_RELOGIN_SUCCEED:v", "NotReachable:"}));
}

TEST(NotificationCenter, AnObserverRemovedDuringDeliveryIsNotCalled) {
  auto& center = NotificationCenter::defaultCenter();
  int secondCalls = 0;
  NotificationCenter::Token second = 0;
  center.addObserverForName("X", nullptr, [&](const Notification&) { center.removeObserver(second); });
  second = center.addObserverForName("X", nullptr, [&](const Notification&) { ++secondCalls; });
  center.postNotificationName("X");
  EXPECT_EQ(secondCalls, 0);
}

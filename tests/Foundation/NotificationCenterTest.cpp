/*
 * Checks how NotificationCenter delivers posts: in what order, filtered by name and sender, and
 * until when. Registering returns a Subscription that keeps the registration alive, so the tests
 * hold it in a local variable even where they never read it. The default centre is shared between
 * tests, and a registration that outlived its test would hear the posts of later ones.
 */
#include "Foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <optional>

namespace {
struct Listener {
  QStringList heard;
  void onEvent(const Notification& n) { heard << n.name + ":" + n.userInfo.value("k").toString(); }
};
}  // namespace

TEST(NotificationCenter, DeliversInRegistrationOrderFilteredByNameAndObject) {
  auto& center = NotificationCenter::defaultCenter();
  QStringList order;
  // The two integers serve only as addresses to tell senders apart. A null sender in a
  // registration matches both, so the second post reaches "any-sender" alone.
  int sender = 0, otherSender = 0;
  auto any = center.addObserverForName("A", nullptr, [&](const Notification&) { order << "any-sender"; });
  auto one = center.addObserverForName("A", &sender, [&](const Notification&) { order << "this-sender"; });
  auto b = center.addObserverForName("B", nullptr, [&](const Notification&) { order << "B"; });
  center.postNotificationName("A", &sender);
  center.postNotificationName("A", &otherSender);
  EXPECT_EQ(order, QStringList({"any-sender", "this-sender", "any-sender"}));
}

TEST(NotificationCenter, MemberFormAndRemovalByObserverAndName) {
  auto& center = NotificationCenter::defaultCenter();
  Listener listener;
  auto relogin = center.addObserver(&listener, &Listener::onEvent, "USER_RELOGIN_SUCCEED");
  auto notReachable = center.addObserver(&listener, &Listener::onEvent, "NotReachable");
  // Of the four posts, the second and the last come after the matching removal and go unheard. The
  // third carries no user info, hence nothing after its colon.
  center.postNotificationName("USER_RELOGIN_SUCCEED", nullptr, {{"k", "v"}});
  center.removeObserver(&listener, "USER_RELOGIN_SUCCEED");
  center.postNotificationName("USER_RELOGIN_SUCCEED");
  center.postNotificationName("NotReachable");
  center.removeObserver(&listener);
  center.postNotificationName("NotReachable");
  EXPECT_EQ(listener.heard, QStringList({"USER_RELOGIN_SUCCEED:v", "NotReachable:"}));
}

TEST(NotificationCenter, DroppingTheSubscriptionEndsOnlyItsRegistration) {
  auto& center = NotificationCenter::defaultCenter();
  QStringList heard;
  auto first = center.addObserverForName("X", nullptr, [&](const Notification&) { heard << "first"; });
  {
    auto second = center.addObserverForName("X", nullptr, [&](const Notification&) { heard << "second"; });
    center.postNotificationName("X");
  }
  center.postNotificationName("X");
  // Moving hands the registration over without ending it: "first" is heard once more, and only
  // `moved.reset()` silences it.
  Subscription moved = std::move(first);
  center.postNotificationName("X");
  moved.reset();
  center.postNotificationName("X");
  EXPECT_EQ(heard, QStringList({"first", "second", "first", "first"}));
  EXPECT_EQ(center.observerCount("X"), 0);
}

TEST(NotificationCenter, AnObserverRemovedDuringDeliveryIsNotCalled) {
  auto& center = NotificationCenter::defaultCenter();
  int secondCalls = 0;
  Subscription second;
  // Registered first, so it runs first and ends `second` while the same post is still being
  // delivered. `second` is captured by reference, as it is still empty at this point.
  auto first = center.addObserverForName("X", nullptr, [&](const Notification&) { second.reset(); });
  second = center.addObserverForName("X", nullptr, [&](const Notification&) { ++secondCalls; });
  center.postNotificationName("X");
  EXPECT_EQ(secondCalls, 0);
}

TEST(NotificationCenter, ASubscriptionOutlivingItsCentreEndsQuietly) {
  std::optional<NotificationCenter> center(std::in_place);
  auto subscription = center->addObserverForName("X", nullptr, [](const Notification&) {});
  // The centre goes before its subscription, so the reset that follows must not reach into the
  // destroyed centre.
  center.reset();
  subscription.reset();
  EXPECT_FALSE(subscription.isActive());
}

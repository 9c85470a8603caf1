/*
 * Checks that a callback list calls its callbacks in the order they were added, and that a
 * registration lasts as long as its Subscription. Further cases change the list from inside a
 * running round, or destroy it there.
 */
#include "Foundation/CallbackList.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <optional>

TEST(CallbackList, TellsInOrderUntilEachSubscriptionIsDroppedOrMoved) {
  CallbackList<int> list;
  QStringList heard;
  auto a = list.add([&](int v) { heard << QStringLiteral("a%1").arg(v); });
  std::optional<Subscription> b = list.add([&](int v) { heard << QStringLiteral("b%1").arg(v); });
  list.notify(1);
  Subscription kept = std::move(*b);
  b.reset();  // the moved-from subscription ends nothing
  list.notify(2);
  kept = Subscription();  // assigning over a subscription ends its registration
  list.notify(3);
  EXPECT_EQ(heard, QStringList({"a1", "b1", "a2", "b2", "a3"}));
  EXPECT_EQ(list.size(), 1u);
}

TEST(CallbackList, ChangesDuringNotifyApplyToLaterCallbacksOfThatRound) {
  CallbackList<> list;
  QStringList heard;
  Subscription second;
  Subscription added;
  auto first = list.add([&] {
    heard << "first";
    second.reset();
    // Without this guard the second round would replace the registration, and since a callback
    // added during a round is not told in that round, "added" would never be heard.
    if (!added.isActive()) added = list.add([&] { heard << "added"; });
  });
  second = list.add([&] { heard << "second"; });
  list.notify();
  list.notify();
  EXPECT_EQ(heard, QStringList({"first", "first", "added"}));
}

TEST(CallbackList, ACallbackMayDestroyTheListAndSubscriptionsMayOutliveIt) {
  auto list = std::make_unique<CallbackList<>>();
  int laterCalls = 0;
  auto destroys = list->add([&] { list.reset(); });
  auto later = list->add([&] { ++laterCalls; });
  list->notify();
  EXPECT_EQ(laterCalls, 0);
  // The list is already gone, so ending these subscriptions must have no effect.
  destroys.reset();
  later.reset();
}

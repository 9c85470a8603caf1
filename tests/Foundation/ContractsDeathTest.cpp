/*
 * Checks that using weak pointers, callback lists, notifications or subscriptions off the main
 * thread, or reading through a dead weak pointer, ends the process with a check message.
 * EXPECT_DEATH runs its statement in a child process, so the objects here stay as they were for
 * the next check.
 */
#include "Foundation/CallbackList.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/WeakPtrFactory.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

// Joining at once keeps the references captured by the work valid, and a std::thread destroyed
// while still joinable would itself end the process.
void onAnotherThread(const std::function<void()>& work) { std::thread(work).join(); }

struct Owner {
  int value = 7;
  WeakPtrFactory<Owner> weakFactory{this};
};

}  // namespace

TEST(ContractsDeathTest, AWeakPtrIsReadOnTheMainThreadAndCheckedBeforeUse) {
  WeakPtr<Owner> handle;
  {
    Owner owner;
    handle = owner.weakFactory.weakPtr();
    EXPECT_EQ(handle->value, 7);
    EXPECT_DEATH(onAnotherThread([&] { (void)handle.get(); }), "check failed: called on the main thread");
  }
  EXPECT_FALSE(handle);
  EXPECT_DEATH((void)handle->value, "WeakPtr\\.h:[0-9]+: check failed: target != nullptr");
}

TEST(ContractsDeathTest, CallbackListsNotificationsAndSubscriptionsBelongToTheMainThread) {
  const char* offMain = "check failed: called on the main thread";
  CallbackList<int> list;
  EXPECT_DEATH(onAnotherThread([&] { list.notify(1); }), offMain);
  EXPECT_DEATH(onAnotherThread([&] { (void)list.add([](int) {}); }), offMain);

  auto& center = NotificationCenter::defaultCenter();
  EXPECT_DEATH(onAnotherThread([&] { center.postNotificationName(QStringLiteral("elsewhere")); }), offMain);
  Subscription subscription = center.addObserverForName(QStringLiteral("here"), nullptr, [](const Notification&) {});
  EXPECT_DEATH(onAnotherThread([&] { subscription.reset(); }), offMain);
}

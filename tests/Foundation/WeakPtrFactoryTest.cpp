/*
 * Checks two kinds of handle that do not keep their object alive. One comes from a factory inside
 * the owner and reads null after invalidation or during the owner's destruction. The other is a
 * typed std::weak_ptr, which needs an object already held by a shared_ptr.
 */
#include "Foundation/WeakPtrFactory.h"
#include "Foundation/WeakSelf.h"

#include <gtest/gtest.h>

namespace {

// A member that reads a handle on its owner while being destroyed, as a callback run from a member's destructor
// would.
struct WeakOwner {
  struct Probe {
    WeakPtr<WeakOwner> handle;
    bool* seen = nullptr;
    ~Probe() {
      if (seen) *seen = bool(handle);
    }
  };
  Probe probe;
  // Must stay the last member: members are destroyed in reverse order, so the factory goes first
  // and ~Probe finds its handle already null.
  WeakPtrFactory<WeakOwner> weakFactory{this};
};

struct Node : std::enable_shared_from_this<Node> {
  int value = 7;
};
// The shared_from_this base is inherited from Node and yields Node pointers, so weakSelf has to
// restore the Leaf type.
struct Leaf : Node {
  int leafValue = 9;
};

}  // namespace

TEST(WeakPtrFactory, HandlesReadNullOnceInvalidatedOrWhileTheOwnerIsDestroyed) {
  // Starts true, so a false at the end can only come from ~Probe.
  bool seen = true;
  {
    auto owner = std::make_unique<WeakOwner>();
    WeakPtr<WeakOwner> handle = owner->weakFactory.weakPtr();
    EXPECT_EQ(handle.get(), owner.get());
    owner->weakFactory.invalidateWeakPtrs();
    EXPECT_FALSE(handle);
    // Invalidation cuts off the handles given out so far; new ones work.
    EXPECT_TRUE(owner->weakFactory.weakPtr());

    owner->probe.handle = owner->weakFactory.weakPtr();
    owner->probe.seen = &seen;
  }
  EXPECT_FALSE(seen);
  EXPECT_FALSE(WeakPtr<WeakOwner>());
}

TEST(WeakSelf, GivesATypedHandleOnlyWhileSharedOwnershipExists) {
  Leaf unowned;
  EXPECT_TRUE(weakSelf(&unowned).expired());

  auto leaf = std::make_shared<Leaf>();
  std::weak_ptr<Leaf> weak = weakSelf(leaf.get());
  std::shared_ptr<Leaf> strong = sharedSelf(leaf.get());
  EXPECT_EQ(strong->leafValue, 9);
  strong.reset();
  leaf.reset();
  EXPECT_TRUE(weak.expired());
}

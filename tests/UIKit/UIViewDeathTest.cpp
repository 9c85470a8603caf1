#include "UIKit/UIView.h"

#include <gtest/gtest.h>
#include <thread>

// The view tree belongs to the main thread: a background job that touches it must be caught where it does.
TEST(UIViewDeathTest, TreeChangesOffTheMainThreadAreRefused) {
  auto parent = std::make_shared<UIView>();
  auto child = std::make_shared<UIView>();
  auto addElsewhere = [&] { std::thread([&] { parent->addSubview(child); }).join(); };
  EXPECT_DEATH(addElsewhere(), "UIView\\.cpp:[0-9]+: check failed: called on the main thread");

  parent->addSubview(child);
  auto removeElsewhere = [&] { std::thread([&] { child->removeFromSuperview(); }).join(); };
  EXPECT_DEATH(removeElsewhere(), "UIView\\.cpp:[0-9]+: check failed: called on the main thread");
}

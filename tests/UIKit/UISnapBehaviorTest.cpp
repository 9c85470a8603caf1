/*
 * Checks that a snap behavior moves a card's center to its target at once, while the presentation
 * state travels there over time and disappears when the motion ends.
 */
#include "Foundation/RunLoop.h"
#include "UIKit/UIDynamicAnimator.h"
#include "UIKit/UISnapBehavior.h"
#include "UIKit/UIView.h"

#include <gtest/gtest.h>

TEST(UISnapBehavior, SpringsTheItemToThePointInTheReferenceView) {
  auto reference = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
  auto container = std::make_shared<UIView>(CGRectMake(0, 100, 375, 400));
  auto card = std::make_shared<UIView>(CGRectMake(40, 0, 200, 100));
  reference->addSubview(container);
  container->addSubview(card);
  UIDynamicAnimator animator(reference);
  auto snap = std::make_shared<UISnapBehavior>(card, CGPointMake(187.5, 333.5));
  snap->setDamping(0.7);
  animator.addBehavior(snap);

  // The point is in the reference view's coordinates: 100 points lower than the container's.
  EXPECT_EQ(card->center(), CGPointMake(187.5, 233.5));
  ASSERT_TRUE(card->presentationState());
  // The shown position starts from the old center: 40 + 200 / 2 = 140 and 0 + 100 / 2 = 50.
  EXPECT_EQ(card->presentationState()->center, CGPointMake(140, 50));
  EXPECT_TRUE(animator.isRunning());
  RunLoop::main().runFor(UISnapBehavior::kDuration / 2);
  const CGPoint midway = card->presentationState()->center;
  EXPECT_GT(midway.y(), 150);
  // With the half already run this makes one and a half durations, safely past the end.
  RunLoop::main().runFor(UISnapBehavior::kDuration);
  EXPECT_FALSE(card->presentationState());
  EXPECT_FALSE(animator.isRunning());
  animator.removeAllBehaviors();
  EXPECT_TRUE(animator.behaviors().empty());
}

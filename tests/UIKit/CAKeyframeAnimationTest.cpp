/*
 * Runs a shake animation on the main run loop and checks that it moves what is presented while the
 * view's own centre stays put. Both tests advance time with runFor and read the outcome through
 * the completion callback, whose flag tells a run that ended from one cut off by another animation
 * under the same key.
 */
#include "Foundation/RunLoop.h"
#include "UIKit/CAKeyframeAnimation.h"
#include "UIKit/UIView.h"

#include <gtest/gtest.h>

TEST(CAKeyframeAnimation, ShakePassesThroughItsKeyFramesAndLeavesTheModel) {
  auto field = std::make_shared<UIView>(CGRectMake(50, 100, 200, 40));
  const CGPoint center = field->center();
  auto shake = CAKeyframeAnimation::shakeAnimation(center);
  struct Case {
    double fraction;
    double dx;
  };
  for (const Case& c : {Case{0.0, 0}, Case{0.1, 0}, Case{0.2, -5}, Case{0.25, 0}, Case{0.3, 5}, Case{0.4, 0},
                        Case{0.95, 2.5}, Case{1.0, 0}})
    EXPECT_NEAR(shake->valueAt(c.fraction).x() - center.x(), c.dx, 1e-9) << c.fraction;

  bool finished = false;
  shake->setCompletion([&](bool f) { finished = f; });
  shake->addToLayer(field->layer(), "Shark");
  EXPECT_EQ(CAKeyframeAnimation::animationForKey(*field, "Shark"), shake);
  RunLoop::main().runFor(0.1);  // a fifth of the way: the first swing to the left
  ASSERT_TRUE(field->presentationState());
  EXPECT_NEAR(field->presentationState()->center.x(), center.x() - 5, 0.5);
  EXPECT_EQ(field->presentationState()->center.y(), center.y());
  EXPECT_EQ(field->center(), center);
  // 0.1 + 0.41 = 0.51 s, just past the half second that a fifth at 0.1 s implies, so the animation
  // has ended and its key finds nothing.
  RunLoop::main().runFor(0.41);
  EXPECT_TRUE(finished);
  EXPECT_FALSE(field->presentationState());
  EXPECT_FALSE(CAKeyframeAnimation::animationForKey(*field, "Shark"));
}

TEST(CAKeyframeAnimation, SameKeyReplacesTheRunningAnimation) {
  auto field = std::make_shared<UIView>(CGRectMake(0, 0, 100, 40));
  QList<bool> results;
  auto first = CAKeyframeAnimation::shakeAnimation(field->center());
  first->setCompletion([&](bool f) { results << f; });
  first->addToView(*field, "Shark");
  RunLoop::main().runFor(0.1);
  auto second = CAKeyframeAnimation::shakeAnimation(field->center());
  second->setCompletion([&](bool f) { results << f; });
  second->addToView(*field, "Shark");
  EXPECT_FALSE(first->isRunning());
  RunLoop::main().runFor(1);
  // Order counts: the replaced animation reports false before its successor ends with true.
  EXPECT_EQ(results, QList<bool>({false, true}));
}

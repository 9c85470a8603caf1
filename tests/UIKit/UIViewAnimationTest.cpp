/*
 * These tests drive view animations on the main run loop and compare two things: the model values,
 * which take their targets as soon as the animation block has run, and the presentation state,
 * which moves towards them while the loop is run for chosen spans of time. The presentation state
 * exists only during an animation, so its absence means that the view shows its model. Completions
 * arrive through the same loop, so nothing finishes until a test runs it. The spring and curve
 * functions are also checked directly, without a view.
 */
#include "Foundation/RunLoop.h"
#include "UIKit/UIView.h"
#include "UIKit/UIViewAnimation.h"

#include <QList>
#include <cmath>
#include <utility>
#include <gtest/gtest.h>

namespace {

// The common start for the expected values below: the centre is (50, 50) and the alpha is 1, so
// setting the alpha to 1 again changes nothing.
std::shared_ptr<UIView> makeView() {
  auto view = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
  view->setAlpha(1);
  return view;
}

}  // namespace

TEST(UIViewAnimation, ModelChangesAtOnceWhilePresentationMovesOverTheDuration) {
  auto view = makeView();
  QList<bool> completions;
  UIViewAnimation::animateWithDuration(
      0.5,
      [&] {
        view->setFrame(CGRectMake(100, 0, 100, 100));
        view->setAlpha(0);
      },
      [&](bool finished) { completions << finished; });
  EXPECT_EQ(view->frame(), CGRectMake(100, 0, 100, 100));
  EXPECT_EQ(view->alpha(), 0);
  ASSERT_TRUE(view->presentationState());
  EXPECT_EQ(view->presentationState()->frame, CGRectMake(0, 0, 100, 100));
  EXPECT_TRUE(UIViewAnimation::isAnimating(*view));

  // Half of the 0.5 s. A linear move would stand at x = 50; the wide bounds leave room for the
  // default curve, which this test does not fix.
  RunLoop::main().runFor(0.25);
  ASSERT_TRUE(view->presentationState());
  const double x = view->presentationState()->frame.x();
  EXPECT_GT(x, 20);
  EXPECT_LT(x, 80);
  EXPECT_GT(view->presentationState()->alpha, 0.2);
  EXPECT_TRUE(completions.isEmpty());

  // 0.25 + 0.26 = 0.51 s, just past the end, so the presentation state must be gone and the
  // completion delivered.
  RunLoop::main().runFor(0.26);
  EXPECT_FALSE(view->presentationState());
  EXPECT_FALSE(UIViewAnimation::isAnimating(*view));
  EXPECT_EQ(completions, QList<bool>({true}));
  // Running on well beyond the end would expose a completion that is called twice.
  RunLoop::main().runFor(2);
  EXPECT_EQ(completions.size(), 1);
}

TEST(UIViewAnimation, DelayHoldsTheStartAndCompletionWaitsForIt) {
  auto view = makeView();
  double completedAt = -1;
  UIViewAnimation::animateWithDuration(
      0.3, 0.2, UIViewAnimationOptions::CurveLinear, [&] { view->setCenter(CGPointMake(150, 50)); },
      [&](bool) { completedAt = RunLoop::main().now(); });
  // Read after the call, yet still the moment the animation was set up: the loop has not run in
  // between. The 1e-9 tolerance at the end relies on this.
  const double start = RunLoop::main().now();
  // 0.15 s is still inside the 0.2 s delay. The model centre has already moved, so a presentation
  // state must exist to hold the old centre on screen.
  RunLoop::main().runFor(0.15);
  ASSERT_TRUE(view->presentationState());
  EXPECT_EQ(view->presentationState()->center, CGPointMake(50, 50));
  RunLoop::main().runFor(0.2);  // 0.15 s into the linear move of 100 points
  // The move runs from x = 50 to 150 in 0.3 s, so its middle is 100. The tolerance of 6 points is
  // about 0.018 s of travel.
  EXPECT_NEAR(view->presentationState()->center.x(), 100, 6);
  RunLoop::main().runFor(1);
  // Delay and duration add up: 0.2 + 0.3 = 0.5 s.
  EXPECT_NEAR(completedAt - start, 0.5, 1e-9);
}

TEST(UIViewAnimation, NewAnimationOfTheSameViewInterruptsTheOld) {
  auto view = makeView();
  QList<QString> log;
  // QString::arg prints the bool as a number, so "first 0" is an interrupted animation and "second
  // 1" a finished one.
  UIViewAnimation::animateWithDuration(
      1.0, [&] { view->setAlpha(0); }, [&](bool finished) { log << QString("first %1").arg(finished); });
  RunLoop::main().runFor(0.5);
  // Read before the second call, which replaces the running animation and would leave nothing to
  // compare with.
  const double shown = view->presentationState()->alpha;
  UIViewAnimation::animateWithDuration(
      1.0, [&] { view->setAlpha(1); }, [&](bool finished) { log << QString("second %1").arg(finished); });
  // The new one starts from what is on screen.
  EXPECT_DOUBLE_EQ(view->presentationState()->alpha, shown);
  // A short run is enough to deliver the interrupted completion; the test does not require it
  // inside the second call itself.
  RunLoop::main().runFor(0.01);
  EXPECT_EQ(log, QList<QString>({"first 0"}));
  // This passes the end of the second animation and also the time at which the first would have
  // ended, so a late second report from the first would show up in the log.
  RunLoop::main().runFor(1.0);
  EXPECT_EQ(log, QList<QString>({"first 0", "second 1"}));
  EXPECT_EQ(view->alpha(), 1);
}

TEST(UIViewAnimation, NothingChangedCompletesOnTheNextTurnAndOtherViewsAreUntouched) {
  auto view = makeView();
  auto other = makeView();
  int completions = 0;
  // The alpha is already 1, so the block changes nothing and no presentation state is made. The
  // completion must still come, with true.
  UIViewAnimation::animateWithDuration(
      0.5, [&] { view->setAlpha(1); },
      [&](bool finished) {
        EXPECT_TRUE(finished);
        ++completions;
      });
  EXPECT_FALSE(view->presentationState());
  // No time is run here: the completion must not wait for the 0.5 s.
  RunLoop::main().runPending();
  EXPECT_EQ(completions, 1);

  // This one does change the alpha and is left running, which gives the count of 1 at the end.
  UIViewAnimation::animateWithDuration(0.5, [&] { view->setAlpha(0.5); });
  other->setAlpha(0.2);  // outside the block: not animated
  EXPECT_FALSE(other->presentationState());
  // The change from 0.2 to 0.7 would animate by itself; the enclosing call must win over the
  // nested one.
  UIViewAnimation::performWithoutAnimation(
      [&] { UIViewAnimation::animateWithDuration(0.5, [&] { other->setAlpha(0.7); }); });
  EXPECT_FALSE(UIViewAnimation::isAnimating(*other));
  // The count is not tied to a view, so it shows that neither change to the other view started an
  // animation.
  EXPECT_EQ(UIViewAnimation::runningAnimationCount(), 1);
}

TEST(UIViewAnimation, RemovingAnimationsShowsTheModelAndReportsUnfinished) {
  auto view = makeView();
  QList<bool> completions;
  UIViewAnimation::animateWithDuration(
      1.0, [&] { view->setTransform(CGAffineTransformMakeScale(2, 2)); },
      [&](bool finished) { completions << finished; });
  RunLoop::main().runFor(0.3);
  UIViewAnimation::removeAllAnimations(*view);
  EXPECT_FALSE(view->presentationState());
  // Runs past the original end at 1.0 s, so the removed animation would be caught if it reported a
  // second time with true.
  RunLoop::main().runFor(2);
  EXPECT_EQ(completions, QList<bool>({false}));
}

TEST(UIViewAnimation, SpringOvershootsWhenUnderdampedAndSettlesAtTheEnd) {
  double peak = 0;
  // Adding 0.01 repeatedly in floating point may step just past 1.0, so the loop finds the peak on
  // the way and the exact end values are checked separately below.
  for (double t = 0; t <= 1.0; t += 0.01) peak = std::max(peak, UIViewAnimation::springValue(0.3, 0, t));
  EXPECT_GT(peak, 1.1);
  double criticalPeak = 0;
  for (double t = 0; t <= 1.0; t += 0.01)
    criticalPeak = std::max(criticalPeak, UIViewAnimation::springValue(1.0, 0, t));
  EXPECT_LE(criticalPeak, 1.0);
  // A decaying spring only approaches its target, so the function has to give exactly 1 at the
  // end, or the view would jump when the animation is removed.
  EXPECT_DOUBLE_EQ(UIViewAnimation::springValue(0.7, 0, 1.0), 1.0);
  EXPECT_DOUBLE_EQ(UIViewAnimation::springValue(0.7, 0, 0.0), 0.0);

  auto view = makeView();
  bool done = false;
  UIViewAnimation::animateWithDuration(
      0.5, 0, 0.5, 0, UIViewAnimationOptions::None, [&] { view->setCenter(CGPointMake(250, 50)); },
      [&](bool f) { done = f; });
  // Exactly the duration, without a margin: the completion must already have run when the loop
  // returns.
  RunLoop::main().runFor(0.5);
  EXPECT_TRUE(done);
  EXPECT_EQ(view->center(), CGPointMake(250, 50));
}

TEST(UIViewAnimation, CurvesRunFromZeroToOne) {
  for (auto curve : {UIViewAnimationCurve::EaseInOut, UIViewAnimationCurve::EaseIn, UIViewAnimationCurve::EaseOut,
                     UIViewAnimationCurve::Linear}) {
    EXPECT_DOUBLE_EQ(UIViewAnimation::curveValue(curve, 0), 0);
    EXPECT_DOUBLE_EQ(UIViewAnimation::curveValue(curve, 1), 1);
  }
  // At half the time easing in lags behind the linear 0.5 and easing out is ahead of it.
  EXPECT_LT(UIViewAnimation::curveValue(UIViewAnimationCurve::EaseIn, 0.5), 0.5);
  EXPECT_GT(UIViewAnimation::curveValue(UIViewAnimationCurve::EaseOut, 0.5), 0.5);
}

// A transform animates by its parts: half a turn passes a quarter turn at its middle, the view keeping its size
// (mixing the two matrices would shrink it to nothing there), and a move with a scale mixes both as it did.
TEST(UIViewAnimation, ATurnTurnsOnItsWay) {
  // The target and the transform expected on screen at half the duration, starting from the
  // identity.
  struct Case {
    const char* name;
    CGAffineTransform to;
    CGAffineTransform middle;
  };
  // The turn is negative, so its middle also fixes the direction. In the second case the
  // translation is scaled too: 20 under scale 3 is a dx of 60. Half way the scale is 2 and dx is
  // 30, written as 15 under scale 2.
  const Case cases[] = {
      {"half a turn back", CGAffineTransformMakeRotation(-M_PI), CGAffineTransformMakeRotation(-M_PI / 2)},
      {"a move and a scale", CGAffineTransformTranslate(CGAffineTransformMakeScale(3, 3), 20, 0),
       CGAffineTransformTranslate(CGAffineTransformMakeScale(2, 2), 15, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto view = makeView();
    UIViewAnimation::animateWithDuration(0.2, 0, UIViewAnimationOptions::CurveLinear,
                                         [&] { view->setTransform(c.to); });
    RunLoop::main().runFor(0.1);
    ASSERT_TRUE(view->presentationState());
    const CGAffineTransform shown = view->presentationState()->transform;
    // Compares the matrix part by part. In the second case dx covers 60 in 0.2 s, so a tolerance
    // of 0.1 allows only about 0.3 ms of error in the clock.
    for (const auto& [part, expected] : {std::pair{shown.m11(), c.middle.m11()}, {shown.m12(), c.middle.m12()},
                                         {shown.m21(), c.middle.m21()}, {shown.m22(), c.middle.m22()},
                                         {shown.dx(), c.middle.dx()}, {shown.dy(), c.middle.dy()}})
      EXPECT_NEAR(part, expected, 0.1);
    RunLoop::main().runFor(1);
    // Exact equality: the model keeps the matrix it was given, not one rebuilt from its parts.
    EXPECT_EQ(view->transform(), c.to);
  }
}

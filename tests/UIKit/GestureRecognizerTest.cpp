/*
 * Drives gesture recognizers with simulated fingers on a view that fills the window, and moves
 * time forward by running the main run loop, so holds, pauses and speeds come from runFor. A test
 * attaches its recognizer before the finger goes down, then checks what the callback recorded.
 * Several also check which touch calls reached the view beneath, since a recognized gesture can
 * take the touch away from it.
 */
#include "Finger.h"
#include "Foundation/RunLoop.h"
#include "PinchDriver.h"
#include "UIKit/UILongPressGestureRecognizer.h"
#include "UIKit/UIPanGestureRecognizer.h"
#include "UIKit/UIPinchGestureRecognizer.h"
#include "UIKit/UISwipeGestureRecognizer.h"
#include "UIKit/UITapGestureRecognizer.h"
#include "UIKit/UIWindow.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The overrides only record the call and don't pass it to UIView, so the list holds just what was
// delivered to this view, in order.
class TouchLog : public UIView {
public:
  using UIView::UIView;
  QStringList calls;
  void touchesBegan(const UITouchList&, UIEvent*) override { calls << "began"; }
  void touchesEnded(const UITouchList&, UIEvent*) override { calls << "ended"; }
  void touchesCancelled(const UITouchList&, UIEvent*) override { calls << "cancelled"; }
};

// The view covers the whole window, so the touch points used below land on it. Both members are
// built before the constructor body joins them.
struct GestureFixture {
  std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
  std::shared_ptr<TouchLog> view = std::make_shared<TouchLog>(CGRectMake(0, 0, 375, 667));
  GestureFixture() { window->addSubview(view); }
};

QString stateName(UIGestureRecognizerState state) {
  switch (state) {
    case UIGestureRecognizerState::Possible: return "possible";
    case UIGestureRecognizerState::Began: return "began";
    case UIGestureRecognizerState::Changed: return "changed";
    case UIGestureRecognizerState::Ended: return "ended";
    case UIGestureRecognizerState::Cancelled: return "cancelled";
    case UIGestureRecognizerState::Failed: return "failed";
  }
  // Reached only for a value outside the enumerators above. The null string would then stand out
  // in a list of states.
  return {};
}

}  // namespace

TEST(UITapGestureRecognizer, SingleTapWaitsForTheDoubleTapToFail) {
  GestureFixture f;
  QStringList fired;
  // The entry carries the run loop's time rounded to two decimals, so a wait of the wrong length
  // changes the text and fails the comparison.
  auto single = std::make_shared<UITapGestureRecognizer>(
      [&](UIGestureRecognizer&) { fired << QString("single@%1").arg(RunLoop::main().now(), 0, 'f', 2); });
  auto twice = std::make_shared<UITapGestureRecognizer>([&](UIGestureRecognizer&) { fired << "double"; });
  twice->setNumberOfTapsRequired(2);
  // Without this dependency nothing would hold the single tap back while a second tap is still
  // possible.
  single->requireGestureRecognizerToFail(twice);
  f.view->addGestureRecognizer(single);
  f.view->addGestureRecognizer(twice);

  // One tap: the single fires once the tap interval after the lift has passed.
  Finger::tap(*f.window, {100, 100}, 0.05);
  EXPECT_TRUE(fired.isEmpty());
  // This stops 0.01 s short of the interval, and the next run of 0.02 s goes 0.01 s past it, so
  // the tap has to fire inside that narrow gap.
  RunLoop::main().runFor(UITapGestureRecognizer::kTapInterval - 0.01);
  EXPECT_TRUE(fired.isEmpty());
  RunLoop::main().runFor(0.02);
  EXPECT_EQ(fired, QStringList({"single@0.40"}));

  // Two quick taps: only the double.
  fired.clear();
  Finger::tap(*f.window, {100, 100}, 0.05);
  RunLoop::main().runFor(0.1);
  Finger::tap(*f.window, {102, 101}, 0.05, 2);
  // Long enough for a single tap that was still waiting to fire late, which would add a second
  // entry.
  RunLoop::main().runFor(1);
  EXPECT_EQ(fired, QStringList({"double"}));

  // Two taps too far apart in time: two singles.
  fired.clear();
  Finger::tap(*f.window, {100, 100});
  RunLoop::main().runFor(0.5);
  Finger::tap(*f.window, {100, 100});
  // The second tap needs its own wait to run out before the entries are counted.
  RunLoop::main().runFor(0.5);
  // The entries contain differing times, so the count is checked, not the text.
  EXPECT_EQ(fired.size(), 2);
  EXPECT_FALSE(fired.contains("double"));
}

TEST(UITapGestureRecognizer, MovingTooFarFailsAndCancelsTouchesInViewOnlyWhenRecognized) {
  GestureFixture f;
  int taps = 0;
  auto tap = std::make_shared<UITapGestureRecognizer>([&](UIGestureRecognizer&) { ++taps; });
  f.view->addGestureRecognizer(tap);
  Finger moved(*f.window, {100, 100});
  // A jump of 60 points sideways is enough to fail the tap. The view then keeps its touch and sees
  // the normal end.
  moved.moveTo({160, 100});
  moved.lift();
  EXPECT_EQ(taps, 0);
  EXPECT_EQ(f.view->calls, QStringList({"began", "ended"}));

  f.view->calls.clear();
  Finger::tap(*f.window, {100, 100});
  EXPECT_EQ(taps, 1);
  // The tap recognized as the finger lifted: the view's touch is cancelled instead of ended.
  EXPECT_EQ(f.view->calls, QStringList({"began", "cancelled"}));

  f.view->calls.clear();
  // The tap still counts, but the view now gets ended where it got cancelled before.
  tap->setCancelsTouchesInView(false);
  Finger::tap(*f.window, {100, 100});
  EXPECT_EQ(taps, 2);
  EXPECT_EQ(f.view->calls, QStringList({"began", "ended"}));
}

TEST(UILongPressGestureRecognizer, BeginsAfterTheMinimumDurationThenChangesAndEnds) {
  GestureFixture f;
  QStringList states;
  // Records the state at each callback, so the list shows the order of the transitions as well as
  // which ones occurred.
  auto press =
      std::make_shared<UILongPressGestureRecognizer>([&](UIGestureRecognizer& r) { states << stateName(r.state()); });
  press->setMinimumPressDuration(0.8);
  f.view->addGestureRecognizer(press);

  Finger finger(*f.window, {100, 100});
  // 0.79 s is just under the 0.8 s minimum, and the further 0.02 s makes 0.81 s, just over it.
  RunLoop::main().runFor(0.79);
  EXPECT_TRUE(states.isEmpty());
  RunLoop::main().runFor(0.02);
  EXPECT_EQ(states, QStringList({"began"}));
  // The view loses its touch as soon as the press begins, while the finger is still down.
  EXPECT_EQ(f.view->calls, QStringList({"began", "cancelled"}));
  // Once the press has begun, moving 40 points is reported as a change. Before that, the 30 points
  // moved by the wandering finger below are enough to stop it.
  finger.moveTo({140, 100});
  finger.lift();
  EXPECT_EQ(states, QStringList({"began", "changed", "ended"}));
  // After the end the recognizer is back at possible, so the same object can take the next
  // touches.
  EXPECT_EQ(press->state(), UIGestureRecognizerState::Possible);

  // Too short, or moved before the time: nothing.
  states.clear();
  Finger::tap(*f.window, {100, 100}, 0.3);
  Finger wandering(*f.window, {100, 100});
  wandering.moveTo({100, 130});
  // The finger stays down longer than the 0.8 s minimum, so only its movement can explain the
  // silence.
  RunLoop::main().runFor(1);
  wandering.lift();
  EXPECT_TRUE(states.isEmpty());
}

TEST(UILongPressGestureRecognizer, PressAfterRequiredTaps) {
  GestureFixture f;
  int began = 0;
  auto press = std::make_shared<UILongPressGestureRecognizer>([&](UIGestureRecognizer& r) {
    // Changed and ended also reach this callback, so counting just began gives one per press.
    if (r.state() == UIGestureRecognizerState::Began) ++began;
  });
  press->setNumberOfTapsRequired(2);
  f.view->addGestureRecognizer(press);
  {
    Finger held(*f.window, {100, 100});  // a press without the taps
    RunLoop::main().runFor(1);
    held.lift();
  }
  EXPECT_EQ(began, 0);
  RunLoop::main().runFor(1);
  Finger::tap(*f.window, {100, 100});
  RunLoop::main().runFor(0.1);
  Finger::tap(*f.window, {100, 100});
  RunLoop::main().runFor(0.1);
  // The third touch is the press itself, 0.1 s after the second tap, and 0.6 s of holding is
  // enough for it to begin.
  Finger held(*f.window, {100, 100});
  RunLoop::main().runFor(0.6);
  held.lift();
  EXPECT_EQ(began, 1);
}

TEST(UIPinchGestureRecognizer, ScaleFollowsFingerDistanceAndRestartsFromSetScale) {
  GestureFixture f;
  QList<double> scales;
  auto pinch = std::make_shared<UIPinchGestureRecognizer>([&](UIGestureRecognizer& r) {
    auto& p = static_cast<UIPinchGestureRecognizer&>(r);
    if (r.state() == UIGestureRecognizerState::Changed) scales << p.scale();
  });
  f.view->addGestureRecognizer(pinch);
  // The finger distance grows from 100 to 200, so the last scale is 200 / 100 = 2.
  PinchDriver::pinch(*f.window, {187, 300}, 100, 200, 4, 0.2);
  ASSERT_FALSE(scales.isEmpty());
  EXPECT_NEAR(scales.back(), 2.0, 1e-9);
  EXPECT_EQ(f.view->calls, QStringList({"began", "cancelled"}));

  // Zooming code applies each step and sets the scale back to 1: the steps then multiply to the whole.
  scales.clear();
  double product = 1;
  auto stepwise = std::make_shared<UIPinchGestureRecognizer>([&](UIGestureRecognizer& r) {
    auto& p = static_cast<UIPinchGestureRecognizer&>(r);
    // Began is included because any scale already reached at that point would otherwise be missing
    // from the product.
    if (r.state() == UIGestureRecognizerState::Began || r.state() == UIGestureRecognizerState::Changed) {
      product *= p.scale();
      // Without this reset p.scale() would stay relative to the start, and multiplying the steps
      // would count earlier ones again.
      p.setScale(1);
    }
  });
  // Leaves the stepwise recognizer as the only one on the view, so the first can't compete for the
  // fingers.
  f.view->removeGestureRecognizer(pinch);
  f.view->addGestureRecognizer(stepwise);
  // The distance shrinks from 200 to 50, so the steps must multiply to 50 / 200 = 0.25.
  PinchDriver::pinch(*f.window, {187, 300}, 200, 50, 5, 0.25);
  EXPECT_NEAR(product, 0.25, 1e-9);
}

TEST(UIPanGestureRecognizer, TranslationAndVelocity) {
  GestureFixture f;
  auto child = std::make_shared<UIView>(CGRectMake(50, 50, 200, 200));
  // At twice the size, a movement of 30 window points is 15 points in the child's own coordinates.
  child->setTransform(CGAffineTransformMakeScale(2, 2));
  f.view->addSubview(child);
  QStringList states;
  CGPoint lastTranslation, lastInChild;
  auto pan = std::make_shared<UIPanGestureRecognizer>([&](UIGestureRecognizer& r) {
    auto& p = static_cast<UIPanGestureRecognizer&>(r);
    states << stateName(r.state());
    lastTranslation = p.translationInView(nullptr);
    lastInChild = p.translationInView(child.get());
  });
  f.view->addGestureRecognizer(pan);
  Finger finger(*f.window, {100, 300});
  RunLoop::main().runFor(0.1);
  finger.moveTo({105, 300});  // under the hysteresis
  EXPECT_TRUE(states.isEmpty());
  RunLoop::main().runFor(0.1);
  finger.moveTo({120, 300});
  EXPECT_EQ(states, QStringList({"began"}));
  RunLoop::main().runFor(0.1);
  finger.moveTo({150, 310});
  // Measured from (120, 300), where the pan began. Counting from the touch at (100, 300) would
  // give (50, 10).
  EXPECT_EQ(lastTranslation, CGPointMake(30, 10));
  EXPECT_EQ(lastInChild, CGPointMake(15, 5));
  // 30 points across in the last 0.1 s make 300 points per second.
  EXPECT_NEAR(pan->velocityInView(nullptr).x(), 300, 1e-6);
  // Resetting the translation reports no state of its own: the final list still has a single
  // changed.
  pan->setTranslation(CGPointZero, nullptr);
  EXPECT_EQ(pan->translationInView(nullptr), CGPointZero);
  finger.lift();
  EXPECT_EQ(states, QStringList({"began", "changed", "ended"}));
}

TEST(UISwipeGestureRecognizer, RecognizesOnlyAllowedQuickStrokes) {
  struct Case {
    CGPoint to;
    double seconds;
    bool recognized;
  };
  const Case cases[] = {
      {{200, 300}, 0.1, true},   // right, quick
      {{200, 300}, 0.8, false},  // right, too slow
      {{0, 300}, 0.1, false},    // left: not allowed
      {{170, 360}, 0.1, false},  // too far off the axis
  };
  for (const auto& c : cases) {
    // A new fixture for each case keeps touches and recognizers of one stroke out of the next.
    GestureFixture f;
    int swipes = 0;
    auto swipe = std::make_shared<UISwipeGestureRecognizer>([&](UIGestureRecognizer&) { ++swipes; });
    f.view->addGestureRecognizer(swipe);
    Finger finger(*f.window, {100, 300});
    // The wait before the single move sets the speed: 100 points in 0.1 s is quick, the same
    // distance in 0.8 s is too slow.
    RunLoop::main().runFor(c.seconds);
    finger.moveTo(c.to);
    finger.lift();
    EXPECT_EQ(swipes, c.recognized ? 1 : 0) << c.to.x() << "," << c.to.y() << " in " << c.seconds;
  }
}

#include "Foundation/RunLoop.h"
#include "ScreenDriver.h"
#include "UIKit/UIEvent.h"
#include "UIKit/UIGestureRecognizer.h"
#include "UIKit/UITouch.h"

#include <gtest/gtest.h>

namespace {

// Records the touch calls it gets.
class DispatchTouchLog : public UIView {
public:
  using UIView::UIView;
  std::vector<QString> calls;
  CGPoint lastLocation;
  void touchesBegan(const UITouchList& t, UIEvent*) override { record("began", t); }
  void touchesMoved(const UITouchList& t, UIEvent*) override { record("moved", t); }
  void touchesEnded(const UITouchList& t, UIEvent*) override { record("ended", t); }
  void touchesCancelled(const UITouchList& t, UIEvent*) override { record("cancelled", t); }

private:
  void record(const char* call, const UITouchList& touches) {
    calls.push_back(call);
    lastLocation = touches.front()->locationInView(this);
  }
};

// Begins once a touch has moved 10 points, ends on lift; a lift before that fails it.
class DragRecognizer : public UIGestureRecognizer {
public:
  using UIGestureRecognizer::UIGestureRecognizer;
  CGPoint start;
  void touchesBegan(const UITouchList& t, UIEvent*) override { start = t.front()->locationInWindow(); }
  void touchesMoved(const UITouchList& t, UIEvent*) override {
    const CGPoint d = t.front()->locationInWindow() - start;
    if (state() == UIGestureRecognizerState::Possible && std::hypot(d.x(), d.y()) >= 10)
      setState(UIGestureRecognizerState::Began);
    else if (state() != UIGestureRecognizerState::Possible) setState(UIGestureRecognizerState::Changed);
  }
  void touchesEnded(const UITouchList&, UIEvent*) override {
    setState(state() == UIGestureRecognizerState::Possible ? UIGestureRecognizerState::Failed
                                                           : UIGestureRecognizerState::Ended);
  }
};

// Recognizes on lift (a tap).
class LiftRecognizer : public UIGestureRecognizer {
public:
  using UIGestureRecognizer::UIGestureRecognizer;
  void touchesEnded(const UITouchList&, UIEvent*) override { setState(UIGestureRecognizerState::Recognized); }
  void touchesMoved(const UITouchList&, UIEvent*) override { setState(UIGestureRecognizerState::Failed); }
};

std::string join(const std::vector<QString>& list) {
  QStringList l(list.begin(), list.end());
  return l.join(',').toStdString();
}

std::vector<QString> stateNames(const std::vector<UIGestureRecognizerState>& states) {
  std::vector<QString> names;
  for (auto s : states) {
    const char* n[] = {"possible", "began", "changed", "ended", "cancelled", "failed"};
    names.push_back(n[int(s)]);
  }
  return names;
}

struct Fixture {
  ScreenDriver screen;
  std::shared_ptr<DispatchTouchLog> outer = std::make_shared<DispatchTouchLog>(CGRectMake(0, 100, 375, 300));
  std::shared_ptr<DispatchTouchLog> inner = std::make_shared<DispatchTouchLog>(CGRectMake(20, 20, 100, 100));
  Fixture() {
    outer->addSubview(inner);
    screen.show(outer);
  }
};

}  // namespace

TEST(TouchDispatch, TouchesGoToTheHitViewInItsCoordinates) {
  Fixture f;
  f.screen.tap(CGPointMake(50, 150));
  EXPECT_EQ(join(f.inner->calls), "began,ended");
  EXPECT_TRUE(f.outer->calls.empty());
  EXPECT_EQ(f.inner->lastLocation, CGPointMake(30, 30));

  // Moves stay with the view the touch began in, even outside it.
  f.screen.drag(CGPointMake(50, 150), CGPointMake(300, 350), 2, 0.1);
  EXPECT_EQ(join(f.inner->calls), "began,ended,began,moved,moved,ended");
  EXPECT_TRUE(f.outer->calls.empty());
}

TEST(TouchDispatch, AnUnhandledTouchTravelsUpTheResponderChain) {
  ScreenDriver screen;
  auto outer = std::make_shared<DispatchTouchLog>(CGRectMake(0, 0, 200, 200));
  auto plain = std::make_shared<UIView>(CGRectMake(10, 10, 50, 50));
  outer->addSubview(plain);
  screen.show(outer);
  screen.tap(CGPointMake(20, 20));
  EXPECT_EQ(join(outer->calls), "began,ended");
}

TEST(TouchDispatch, RecognizerThatBeginsCancelsTheViewsTouches) {
  Fixture f;
  std::vector<UIGestureRecognizerState> states;
  auto drag = std::make_shared<DragRecognizer>([&](UIGestureRecognizer& r) { states.push_back(r.state()); });
  f.outer->addGestureRecognizer(drag);  // on an ancestor: still sees the inner view's touches

  f.screen.tap(CGPointMake(50, 150));  // too short to begin: the view gets the whole tap
  EXPECT_EQ(join(f.inner->calls), "began,ended");
  EXPECT_TRUE(states.empty());
  EXPECT_EQ(drag->state(), UIGestureRecognizerState::Possible);  // reset for the next gesture

  f.inner->calls.clear();
  f.screen.drag(CGPointMake(50, 150), CGPointMake(50, 250), 4, 0.2);
  EXPECT_EQ(join(f.inner->calls), "began,cancelled");
  EXPECT_EQ(join(stateNames(states)), "began,changed,changed,changed,ended");
  EXPECT_EQ(drag->state(), UIGestureRecognizerState::Possible);

  // Without cancelsTouchesInView the view sees everything alongside the recognizer.
  f.inner->calls.clear();
  drag->setCancelsTouchesInView(false);
  f.screen.drag(CGPointMake(50, 150), CGPointMake(50, 250), 2, 0.2);
  EXPECT_EQ(join(f.inner->calls), "began,moved,moved,ended");
}

TEST(TouchDispatch, DisabledOrRefusingRecognizersAreSkipped) {
  struct Refuse : UIGestureRecognizerDelegate {
    bool receive = true;
    bool begin = true;
    bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer&, UITouch&) override { return receive; }
    bool gestureRecognizerShouldBegin(UIGestureRecognizer&) override { return begin; }
  };
  Fixture f;
  int fired = 0;
  auto lift = std::make_shared<LiftRecognizer>([&](UIGestureRecognizer&) { ++fired; });
  auto delegate = std::make_shared<Refuse>();
  lift->setDelegate(delegate);
  f.inner->addGestureRecognizer(lift);

  f.screen.tap(CGPointMake(50, 150));
  EXPECT_EQ(fired, 1);
  delegate->begin = false;
  f.screen.tap(CGPointMake(50, 150));
  EXPECT_EQ(fired, 1);
  delegate->begin = true;
  delegate->receive = false;
  f.screen.tap(CGPointMake(50, 150));
  EXPECT_EQ(fired, 1);
  delegate->receive = true;
  lift->setEnabled(false);
  f.screen.tap(CGPointMake(50, 150));
  EXPECT_EQ(fired, 1);
  lift->setEnabled(true);
  f.screen.tap(CGPointMake(50, 150));
  EXPECT_EQ(fired, 2);
}

TEST(TouchDispatch, RequireToFailHoldsRecognitionUntilTheOtherFails) {
  Fixture f;
  std::vector<QString> order;
  auto lift = std::make_shared<LiftRecognizer>([&](UIGestureRecognizer&) { order.push_back("lift"); });
  auto drag = std::make_shared<DragRecognizer>([&](UIGestureRecognizer& r) {
    if (r.state() == UIGestureRecognizerState::Began) order.push_back("drag");
  });
  lift->requireGestureRecognizerToFail(drag);
  f.inner->addGestureRecognizer(lift);
  f.inner->addGestureRecognizer(drag);

  // A tap: the drag fails on lift, which releases the tap.
  f.screen.tap(CGPointMake(50, 150));
  EXPECT_EQ(join(order), "lift");
  // A drag: the drag begins, so the tap (failed by the move as well) never fires.
  order.clear();
  f.screen.drag(CGPointMake(50, 150), CGPointMake(50, 200), 3, 0.2);
  EXPECT_EQ(join(order), "drag");
  EXPECT_EQ(lift->state(), UIGestureRecognizerState::Possible);
}

TEST(TouchDispatch, DelaysTouchesBeganUntilTheRecognizerFails) {
  Fixture f;
  auto drag = std::make_shared<DragRecognizer>();
  drag->setDelaysTouchesBegan(true);
  f.inner->addGestureRecognizer(drag);
  // A tap on the ancestor that leaves the view its touches, as a screen's "end editing" tap does.
  auto lift = std::make_shared<LiftRecognizer>([&f](UIGestureRecognizer&) { f.inner->calls.push_back("lift"); });
  lift->setCancelsTouchesInView(false);
  f.outer->addGestureRecognizer(lift);
  auto touch = f.screen.touchDown(CGPointMake(50, 150));
  EXPECT_TRUE(f.inner->calls.empty());
  f.screen.touchUp(touch);  // the drag fails: the held began arrives, then the end, after every recognizer's turn
  EXPECT_EQ(join(f.inner->calls), "lift,began,ended");

  f.inner->calls.clear();
  f.screen.drag(CGPointMake(50, 150), CGPointMake(50, 250), 3, 0.2);
  EXPECT_TRUE(f.inner->calls.empty());  // recognized: the view never heard of the touch
}

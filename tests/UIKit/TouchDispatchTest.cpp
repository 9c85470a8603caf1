/*
 * Checks who receives a touch: the hit view, its ancestors, gesture recognizers or controls.
 * ScreenDriver plays taps and drags in window coordinates, while small logging views, recognizers
 * and targets write down what reaches them; each test then compares the joined log with the
 * expected text. The first tests use bare views and hand-written recognizers to fix the rules on
 * cancelling, refusing, waiting and delaying. The last one builds a series of scenes with real
 * controls and taps first the control, then a point beside it.
 */
#include "Foundation/RunLoop.h"
#include "ScreenDriver.h"
#include "UIKit/UIButton.h"
#include "UIKit/UICollectionView.h"
#include "UIKit/UICollectionViewCell.h"
#include "UIKit/UICollectionViewFlowLayout.h"
#include "UIKit/UIEvent.h"
#include "UIKit/UIGestureRecognizer.h"
#include "UIKit/UILongPressGestureRecognizer.h"
#include "UIKit/UISwitch.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITableViewCell.h"
#include "UIKit/UITapGestureRecognizer.h"
#include "UIKit/UITextField.h"
#include "UIKit/UITouch.h"

#include <QStringList>
#include <functional>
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
  // Needs at least one touch in the list. The location is overwritten by each call, so after a
  // gesture it holds where the last event was, in this view's own coordinates.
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
  // The first move that ends 10 or more points from the start, in a straight line, gives Began,
  // and later moves give Changed. Shorter moves leave the state at Possible, so touchesEnded can
  // still fail the gesture.
  void touchesMoved(const UITouchList& t, UIEvent*) override {
    // Both points are taken in the window, so the distance does not depend on which view the
    // recognizer is attached to.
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
  // There is no distance threshold here: a single move of whatever length rules the tap out.
  void touchesMoved(const UITouchList&, UIEvent*) override { setState(UIGestureRecognizerState::Failed); }
};

// Turns a log into one comma-separated string, so that a single comparison checks entries, order
// and count. An empty log gives an empty string.
std::string join(const std::vector<QString>& list) {
  QStringList l(list.begin(), list.end());
  return l.join(',').toStdString();
}

// Uses the numeric value of the state as an index, so the names must stay in the order of the
// enumerators, with values from 0 to 5.
std::vector<QString> stateNames(const std::vector<UIGestureRecognizerState>& states) {
  std::vector<QString> names;
  for (auto s : states) {
    const char* n[] = {"possible", "began", "changed", "ended", "cancelled", "failed"};
    names.push_back(n[int(s)]);
  }
  return names;
}

// Two nested logging views on a screen. The inner one covers x 20 to 120 and y 120 to 220 in the
// window, so the point (50, 150) used throughout hits it, and it lies wholly inside the outer one.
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
  // Window (50, 150) less the outer origin (0, 100) and the inner origin (20, 20) gives (30, 30).
  EXPECT_EQ(f.inner->lastLocation, CGPointMake(30, 30));

  // Moves stay with the view the touch began in, even outside it.
  f.screen.drag(CGPointMake(50, 150), CGPointMake(300, 350), 2, 0.1);
  // The log still holds the first tap. The drag adds one moved for each of its two steps and ends
  // at (300, 350), which is outside the inner view but inside the outer one, whose log stays empty
  // all the same.
  EXPECT_EQ(join(f.inner->calls), "began,ended,began,moved,moved,ended");
  EXPECT_TRUE(f.outer->calls.empty());
}

TEST(TouchDispatch, AnUnhandledTouchTravelsUpTheResponderChain) {
  ScreenDriver screen;
  auto outer = std::make_shared<DispatchTouchLog>(CGRectMake(0, 0, 200, 200));
  // A plain UIView has no touch handling of its own, so the tap that hits it is passed on to its
  // superview, which logs it.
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
  // The lift did set the recognizer to Failed, but a failure does not call the action, so nothing
  // was recorded.
  EXPECT_TRUE(states.empty());
  EXPECT_EQ(drag->state(), UIGestureRecognizerState::Possible);  // reset for the next gesture

  f.inner->calls.clear();
  f.screen.drag(CGPointMake(50, 150), CGPointMake(50, 250), 4, 0.2);
  // Four steps over 100 points are 25 each, so the very first move passes the 10-point threshold.
  // The view gets cancelled in place of that move and hears nothing more.
  EXPECT_EQ(join(f.inner->calls), "began,cancelled");
  // Of the four moves the first gives began and the other three give changed; the lift gives
  // ended.
  EXPECT_EQ(join(stateNames(states)), "began,changed,changed,changed,ended");
  EXPECT_EQ(drag->state(), UIGestureRecognizerState::Possible);

  // Without cancelsTouchesInView the view sees everything alongside the recognizer.
  f.inner->calls.clear();
  drag->setCancelsTouchesInView(false);
  f.screen.drag(CGPointMake(50, 150), CGPointMake(50, 250), 2, 0.2);
  // Two steps of 50 points: the recognizer begins on the first one, yet both moves and the end
  // still reach the view.
  EXPECT_EQ(join(f.inner->calls), "began,moved,moved,ended");
}

TEST(TouchDispatch, DisabledOrRefusingRecognizersAreSkipped) {
  // Both answers start as true, so the delegate changes nothing until a test lowers a flag. The
  // first question is about accepting a touch at all, the second about going on to recognize the
  // gesture.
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
  // From here one condition at a time is switched off and the previous one restored, so each
  // unchanged count has a single cause.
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
  // With all conditions restored the same recognizer fires again, which shows that the refusals
  // left nothing behind in it.
  lift->setEnabled(true);
  f.screen.tap(CGPointMake(50, 150));
  EXPECT_EQ(fired, 2);
}

TEST(TouchDispatch, RequireToFailHoldsRecognitionUntilTheOtherFails) {
  Fixture f;
  std::vector<QString> order;
  auto lift = std::make_shared<LiftRecognizer>([&](UIGestureRecognizer&) { order.push_back("lift"); });
  // Logs the beginning alone; otherwise each Changed and the Ended would add further entries to
  // the order.
  auto drag = std::make_shared<DragRecognizer>([&](UIGestureRecognizer& r) {
    if (r.state() == UIGestureRecognizerState::Began) order.push_back("drag");
  });
  // On touch-up lift sets itself to Recognized, but its action has to wait for the outcome of
  // drag, which fails on that same touch-up.
  lift->requireGestureRecognizerToFail(drag);
  f.inner->addGestureRecognizer(lift);
  f.inner->addGestureRecognizer(drag);

  // A tap: the drag fails on lift, which releases the tap.
  f.screen.tap(CGPointMake(50, 150));
  EXPECT_EQ(join(order), "lift");
  // A drag: the drag begins, so the tap (failed by the move as well) never fires.
  order.clear();
  // Three steps over 50 points are about 16.7 each, so drag begins on the first move, the same one
  // that fails lift.
  f.screen.drag(CGPointMake(50, 150), CGPointMake(50, 200), 3, 0.2);
  EXPECT_EQ(join(order), "drag");
  // Although it failed, the recognizer is back at Possible once the gesture is over and can take
  // part in the next one.
  EXPECT_EQ(lift->state(), UIGestureRecognizerState::Possible);
}

TEST(TouchDispatch, DelaysTouchesBeganUntilTheRecognizerFails) {
  Fixture f;
  auto drag = std::make_shared<DragRecognizer>();
  // Holds the began call back from the view for as long as this recognizer may still recognize the
  // touch.
  drag->setDelaysTouchesBegan(true);
  f.inner->addGestureRecognizer(drag);
  // A tap on the ancestor that leaves the view its touches, as a screen's "end editing" tap does.
  auto lift = std::make_shared<LiftRecognizer>([&f](UIGestureRecognizer&) { f.inner->calls.push_back("lift"); });
  // With the default setting the recognized lift would cancel the view's touches, and the held
  // began and ended could not be observed.
  lift->setCancelsTouchesInView(false);
  f.outer->addGestureRecognizer(lift);
  // Pressing and lifting are separate calls here, so the log can be checked while the finger is
  // still down and the drag undecided.
  auto touch = f.screen.touchDown(CGPointMake(50, 150));
  EXPECT_TRUE(f.inner->calls.empty());
  f.screen.touchUp(touch);  // the drag fails: the held began arrives, then the end, after every recognizer's turn
  EXPECT_EQ(join(f.inner->calls), "lift,began,ended");

  f.inner->calls.clear();
  f.screen.drag(CGPointMake(50, 150), CGPointMake(50, 250), 3, 0.2);
  // The held began is dropped, so no cancelled follows either. The lift entry is missing too,
  // since the first move failed that recognizer.
  EXPECT_TRUE(f.inner->calls.empty());  // recognized: the view never heard of the touch
}

namespace {

// One row of a table and one item of a grid, each a cell that logs its selection.
struct OneCell : UITableViewDataSource, UITableViewDelegate, UICollectionViewDataSource, UICollectionViewDelegate {
  // Keeps a reference to the log, which therefore has to outlive this object.
  explicit OneCell(QStringList& log) : log(log) {}
  QStringList& log;
  // Both cells exist before a table or grid asks for them, and the same object is returned for
  // each request. The scene builders can therefore add buttons and recognizers to them up front.
  std::shared_ptr<UITableViewCell> row = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "row");
  std::shared_ptr<UICollectionViewCell> item = std::make_shared<UICollectionViewCell>();

  qint64 numberOfRowsInSection(UITableView&, qint64) override { return 1; }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return row; }
  void didSelectRowAtIndexPath(UITableView&, const NSIndexPath&) override { log << "select"; }
  qint64 numberOfItemsInSection(UICollectionView&, qint64) override { return 1; }
  std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView&, const NSIndexPath&) override {
    return item;
  }
  void didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath&) override { log << "select"; }
};

// The action keeps the log by reference and the name as a bare pointer, so the log must outlive
// the button and the name should be a string literal. An empty frame will do where onAView sets
// the frame later.
std::shared_ptr<UIButton> logButton(const CGRect& frame, QStringList& log, const char* name = "button") {
  auto button = std::make_shared<UIButton>(frame);
  button->addTarget([&log, name](UIControl&) { log << name; }, UIControlEvents::TouchUpInside);
  return button;
}

void addLoggingTap(UIView& view, QStringList& log, const char* name) {
  view.addGestureRecognizer(
      std::make_shared<UITapGestureRecognizer>([&log, name](UIGestureRecognizer&) { log << name; }));
}

// What a case puts on the screen: the control tapped first, then a point beside it in the same surroundings.
struct ControlScene {
  std::shared_ptr<UIView> root;
  // Not an owner: the control is kept alive by the view hierarchy under root or by the cell it was
  // added to, so it is valid while the scene exists.
  UIView* control = nullptr;
  // In the coordinates of root; the test converts it to the window before tapping.
  CGPoint beside;
  std::shared_ptr<OneCell> cells;  // the table's or grid's source, kept alive
  // Does nothing by default, so the test can call it for each scene without asking whether it was
  // set.
  std::function<void()> afterShow = [] {};
};

ControlScene buttonInATableCell(QStringList& log, bool cellTakesTaps) {
  ControlScene scene;
  scene.cells = std::make_shared<OneCell>(log);
  auto table = std::make_shared<UITableView>(CGRectMake(0, 0, 375, 300));
  table->setDataSource(scene.cells);
  table->setDelegate(scene.cells);
  auto button = logButton(CGRectMake(280, 10, 60, 24), log);
  scene.cells->row->contentView()->addSubview(button);
  // With this recognizer a tap beside the button is expected to log the cell tap alone, without
  // the row's selection.
  if (cellTakesTaps) addLoggingTap(*scene.cells->row->contentView(), log, "cell tap");
  scene.root = table;
  scene.control = button.get();
  // At the button's height, y 10 to 34, but left of its edge at x 280: the same row, off the
  // button.
  scene.beside = CGPointMake(100, 20);
  return scene;
}

ControlScene badgeOnAGridItem(QStringList& log) {
  ControlScene scene;
  scene.cells = std::make_shared<OneCell>(log);
  auto layout = std::make_shared<UICollectionViewFlowLayout>();
  layout->setItemSize(CGSizeMake(375, 100));
  auto grid = std::make_shared<UICollectionView>(CGRectMake(0, 0, 375, 300), layout);
  grid->setDataSource(scene.cells);
  grid->setDelegate(scene.cells);
  auto badge = logButton(CGRectMake(0, 0, 24, 24), log, "badge");
  scene.cells->item->contentView()->addSubview(badge);
  // Sits on the item itself, an ancestor of the badge, so it also sees touches that land on the
  // badge.
  addLoggingTap(*scene.cells->item, log, "item tap");
  // Has no action; it is there as a further recognizer around the badge that must not hold up or
  // swallow a short tap.
  scene.cells->item->addGestureRecognizer(std::make_shared<UILongPressGestureRecognizer>());
  scene.root = grid;
  scene.control = badge.get();
  scene.beside = CGPointMake(200, 60);
  return scene;
}

// `control` on a plain part of a screen; the tap beside it lands in the same part.
ControlScene onAView(const std::shared_ptr<UIControl>& control) {
  ControlScene scene;
  scene.root = std::make_shared<UIView>(CGRectMake(0, 0, 375, 300));
  // Replaces whatever frame the control was created with. The area from (100, 100) to (260, 130)
  // keeps it clear of the point beside it, (20, 200), and of the text field in the keyboard scene.
  control->setFrame(CGRectMake(100, 100, 160, 30));
  scene.root->addSubview(control);
  scene.control = control.get();
  scene.beside = CGPointMake(20, 200);
  return scene;
}

// The recognizer is on the root, so it sees a tap on the control as well as one beside it; which
// of the two acts is what the cases compare.
ControlScene inAViewThatTakesTaps(QStringList& log, const std::shared_ptr<UIControl>& control) {
  ControlScene scene = onAView(control);
  addLoggingTap(*scene.root, log, "view tap");
  return scene;
}

// A screen whose tap ends the editing of its field, as the screens do while the keyboard is up.
ControlScene underAKeyboardClosingTap(QStringList& log, const std::shared_ptr<UIControl>& control) {
  ControlScene scene = onAView(control);
  auto field = std::make_shared<UITextField>(CGRectMake(10, 10, 200, 30));
  scene.root->addSubview(field);
  scene.root->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([&log, field](UIGestureRecognizer&) {
    // Logs when the field was being edited and really gave that up. A tap while it is not the
    // first responder leaves no entry.
    if (field->isFirstResponder() && field->resignFirstResponder()) log << "keyboard closed";
  }));
  // The test runs this before both taps, because the tap on the control may have moved the focus
  // elsewhere, as it does when the control is another field.
  scene.afterShow = [field] { field->becomeFirstResponder(); };
  return scene;
}

std::shared_ptr<UITextField> editingLogField(QStringList& log) {
  auto field = std::make_shared<UITextField>();
  // The entry is written when editing starts, so it proves that the tap gave this field the focus.
  field->addTarget([&log](UIControl&) { log << "editing"; }, UIControlEvents::EditingDidBegin);
  return field;
}

CGPoint centreInWindow(const UIView& view) {
  // Converting to a null view gives window coordinates, which ScreenDriver expects. For a 160 by
  // 30 control at (100, 100) in a root at the window's origin, the local centre (80, 15) becomes
  // (180, 115).
  return view.convertPointToView(CGPointMake(view.bounds().width() / 2, view.bounds().height() / 2), nullptr);
}

}  // namespace

// A control's own tap wins over a one-finger tap recognizer of a view it lies in and over its row's selection; a
// tap beside the control still goes to them. A control that does nothing with a tap leaves it to them.
TEST(TouchDispatch, AControlsOwnTapWinsOverTheTapsAroundIt) {
  // The two expected texts are the whole joined log after each tap, so an extra entry from a
  // second receiver fails the case just as a missing one does.
  struct Case {
    const char* name;
    std::function<ControlScene(QStringList&)> build;
    const char* onControl;
    const char* beside;
  };
  const Case cases[] = {
      {"a button in a table cell", [](QStringList& log) { return buttonInATableCell(log, false); }, "button", "select"},
      {"a button in a cell that takes taps", [](QStringList& log) { return buttonInATableCell(log, true); }, "button",
       "cell tap"},
      {"a badge on a grid item with a tap and a long press", badgeOnAGridItem, "badge", "item tap"},
      {"a button in a view with a tap recognizer",
       [](QStringList& log) { return inAViewThatTakesTaps(log, logButton({}, log)); }, "button", "view tap"},
      {"a button under a keyboard-closing tap",
       [](QStringList& log) { return underAKeyboardClosingTap(log, logButton({}, log)); }, "button", "keyboard closed"},
      {"another field under a keyboard-closing tap",
       [](QStringList& log) { return underAKeyboardClosingTap(log, editingLogField(log)); }, "editing",
       "keyboard closed"},
      {"a switch in a view with a tap recognizer",
       [](QStringList& log) {
         auto toggle = std::make_shared<UISwitch>();
         // ValueChanged is logged rather than a touch event, so the case shows that the tap really
         // flipped the switch.
         toggle->addTarget([&log](UIControl&) { log << "switched"; }, UIControlEvents::ValueChanged);
         return inAViewThatTakesTaps(log, toggle);
       },
       "switched", "view tap"},
      {"a disabled button",
       [](QStringList& log) {
         auto button = logButton({}, log);
         // The action stays attached, so an entry from the button would reveal that the disabled
         // state was ignored.
         button->setEnabled(false);
         return inAViewThatTakesTaps(log, button);
       },
       "view tap", "view tap"},
      {"a button without an action",
       [](QStringList& log) { return inAViewThatTakesTaps(log, std::make_shared<UIButton>()); }, "view tap",
       "view tap"},
      {"a button with a tap recognizer of its own",
       [](QStringList& log) {
         auto button = logButton({}, log);
         // The recognizer is on the button, not around it, and here it comes before the button's
         // own action: the expected log has no button entry.
         addLoggingTap(*button, log, "own tap");
         return inAViewThatTakesTaps(log, button);
       },
       "own tap", "view tap"},
  };
  ScreenDriver screen;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the scene so that it is destroyed after it; the scene's handlers write to
    // this list by reference.
    QStringList log;
    ControlScene scene = c.build(log);
    screen.show(scene.root);
    scene.afterShow();
    screen.runFor(0.5);
    screen.tap(centreInWindow(*scene.control));
    // Half a second of run loop lets work that was put off to a later turn reach the log before it
    // is compared.
    screen.runFor(0.5);
    EXPECT_EQ(log.join(',').toStdString(), c.onControl);
    log.clear();
    // Sets the starting condition up again, since the first tap may have ended it; in the keyboard
    // scenes the field must be editing for the second tap to close anything.
    scene.afterShow();
    screen.tap(scene.root->convertPointToView(scene.beside, nullptr));
    screen.runFor(0.5);
    EXPECT_EQ(log.join(',').toStdString(), c.beside);
    // The one screen serves all cases, so the focus and then the scene's root are removed before
    // the next case is shown.
    if (auto* editing = UIResponder::currentFirstResponder()) editing->resignFirstResponder();
    scene.root->removeFromSuperview();
  }
}

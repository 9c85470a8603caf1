/*
 * Checks how controls turn touches into state changes and events, first on a plain UIControl and
 * then on the switch, segmented control and page control. A test puts the control in a UIWindow,
 * adds handlers that count or log, and drives it with Finger, which lands when constructed and
 * then moves, lifts or cancels. Tests of target removal and state flags call the control directly
 * and need no window.
 */
#include "Finger.h"
#include "UIKit/UIControl.h"
#include "UIKit/UIPageControl.h"
#include "UIKit/UIScrollView.h"
#include "UIKit/UISegmentedControl.h"
#include "UIKit/UISwitch.h"
#include "UIKit/UIWindow.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Records the control events it receives and the touches that reach the view behind the control.
struct ControlFixture {
  std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
  // Covers x 100 to 200 and y 100 to 150 of the window; the tests choose their inside and outside
  // points by these bounds.
  std::shared_ptr<UIControl> control = std::make_shared<UIControl>(CGRectMake(100, 100, 100, 50));
  QStringList events;

  // The handlers capture this, so they write into the very fixture that registered them; copying
  // or moving a fixture would leave them pointing at the old one.
  ControlFixture() {
    window->addSubview(control);
    auto record = [this](const char* name, UIControlEvents e) {
      control->addTarget([this, name](UIControl&) { events << name; }, e);
    };
    record("down", UIControlEvents::TouchDown);
    record("upInside", UIControlEvents::TouchUpInside);
    record("upOutside", UIControlEvents::TouchUpOutside);
    record("exit", UIControlEvents::TouchDragExit);
    record("enter", UIControlEvents::TouchDragEnter);
    record("cancel", UIControlEvents::TouchCancel);
  }
};

// Neither override calls the base class, so a touch is counted here and not passed further. A
// cancelled touch would not raise ended.
class TouchCountingView : public UIView {
public:
  using UIView::UIView;
  int began = 0;
  int ended = 0;
  void touchesBegan(const UITouchList&, UIEvent*) override { ++began; }
  void touchesEnded(const UITouchList&, UIEvent*) override { ++ended; }
};

}  // namespace

TEST(UIControl, TouchSequencesSendTheirEventsAndHighlightWhileInside) {
  ControlFixture f;
  Finger finger(*f.window, {150, 120});
  EXPECT_TRUE(f.control->isHighlighted());
  EXPECT_TRUE(f.control->isTracking());
  finger.moveTo({250, 300});
  EXPECT_FALSE(f.control->isHighlighted());
  finger.moveTo({120, 110});
  EXPECT_TRUE(f.control->isHighlighted());
  // Where the finger lifts decides the last event: after the trip outside and back it counts as
  // inside, so upInside follows exit and enter.
  finger.lift();
  EXPECT_FALSE(f.control->isHighlighted());
  EXPECT_FALSE(f.control->isTracking());
  EXPECT_EQ(f.events, QStringList({"down", "exit", "enter", "upInside"}));

  // Clearing the log lets the next sequence be compared from its own first event.
  f.events.clear();
  Finger outside(*f.window, {150, 120});
  outside.moveTo({10, 10});
  outside.lift();
  EXPECT_EQ(f.events, QStringList({"down", "exit", "upOutside"}));

  f.events.clear();
  Finger cancelled(*f.window, {150, 120});
  cancelled.cancel();
  EXPECT_EQ(f.events, QStringList({"down", "cancel"}));
  EXPECT_FALSE(f.control->isHighlighted());
}

TEST(UIControl, DisabledControlSendsNothingAndPassesTouchesOn) {
  ControlFixture f;
  auto behind = std::make_shared<TouchCountingView>(CGRectMake(0, 0, 375, 667));
  f.window->insertSubview(behind, 0);
  // Puts the control inside the counting view, so that a touch the disabled control refuses can
  // reach its superview.
  behind->addSubview(f.control);
  f.control->setEnabled(false);
  EXPECT_TRUE(f.control->state() & UIControlState::Disabled);
  Finger::tap(*f.window, {150, 120});
  EXPECT_TRUE(f.events.isEmpty());
  EXPECT_FALSE(f.control->isHighlighted());
  EXPECT_EQ(behind->began, 1);
  EXPECT_EQ(behind->ended, 1);

  f.control->setEnabled(true);
  Finger::tap(*f.window, {150, 120});
  EXPECT_EQ(f.events, QStringList({"down", "upInside"}));
  // Still 1: once enabled, the control keeps the touch to itself.
  EXPECT_EQ(behind->began, 1);
}

TEST(UIControl, TargetsAreRemovedByOwnerAndEvents) {
  auto control = std::make_shared<UIControl>();
  int a = 0, b = 0;
  // Only the addresses serve, as keys that tell one owner's targets from the other's; the values
  // are not read.
  int ownerA = 0, ownerB = 0;
  control->addTarget(
      &ownerA, [&](UIControl&) { ++a; }, UIControlEvents::ValueChanged | UIControlEvents::EditingChanged);
  control->addTarget(
      &ownerB, [&](UIControl&) { ++b; }, UIControlEvents::ValueChanged);
  // Takes ValueChanged away from the first handler but leaves its EditingChanged, so the two sends
  // below reach one handler each.
  control->removeTarget(&ownerA, UIControlEvents::ValueChanged);
  control->sendActionsForControlEvents(UIControlEvents::ValueChanged);
  control->sendActionsForControlEvents(UIControlEvents::EditingChanged);
  EXPECT_EQ(a, 1);  // still registered for editing changed
  EXPECT_EQ(b, 1);
  // A null owner stands for any owner, so with AllEvents this empties the list, and the send after
  // it leaves the sum at 2.
  control->removeTarget(nullptr, UIControlEvents::AllEvents);
  control->sendActionsForControlEvents(UIControlEvents::AllEvents);
  EXPECT_EQ(a + b, 2);
  EXPECT_EQ(control->allControlEvents(), UIControlEvents::None);
}

TEST(UIControl, StateCombinesFlags) {
  UIControl control;
  EXPECT_EQ(control.state(), UIControlState::Normal);
  control.setSelected(true);
  control.setHighlighted(true);
  EXPECT_EQ(control.state(), UIControlState::Selected | UIControlState::Highlighted);
  control.setEnabled(false);
  // Disabling drops Highlighted from the state, while Selected survives.
  EXPECT_EQ(control.state(), UIControlState::Selected | UIControlState::Disabled);
}

TEST(UISwitch, TapTogglesAndSendsValueChangedButCodeDoesNot) {
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
  auto toggle = std::make_shared<UISwitch>(CGRectMake(10, 10, 200, 200));
  window->addSubview(toggle);
  // The requested 200 by 200 is not kept; the switch holds its own size, and the taps below have
  // to fall within x 10 to 61 and y 10 to 41.
  EXPECT_EQ(toggle->frame().size(), CGSizeMake(51, 31));
  int changes = 0;
  toggle->addTarget([&](UIControl&) { ++changes; }, UIControlEvents::ValueChanged);
  toggle->setOn(true);
  EXPECT_EQ(changes, 0);
  Finger::tap(*window, {30, 25});
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(changes, 1);
  Finger::tap(*window, {30, 25});
  EXPECT_TRUE(toggle->isOn());
  // Lifting outside changes nothing.
  Finger away(*window, {30, 25});
  away.moveTo({300, 300});
  away.lift();
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(changes, 2);
}

TEST(UISwitch, DragMovesTheThumbAndLiftingSettlesByItsPosition) {
  struct Case {
    const char* name;
    bool startsOn;
    std::vector<CGPoint> path;  // window points after landing at the first
    // The state after the lift. The thumb's position at that moment settles it: 8 points of 20
    // give 0.4 and spring back to off, 20 points give 1.0 and turn it on.
    bool endsOn;
    // How many ValueChanged events the whole gesture sends; a drag that ends in the starting state
    // sends none.
    int changes;
  };
  // The switch spans x 10..61; its thumb travels 20 points.
  const Case cases[] = {
      {"off, dragged right", false, {{15, 25}, {25, 25}, {55, 25}}, true, 1},
      {"on, dragged left", true, {{55, 25}, {35, 25}, {15, 25}}, false, 1},
      {"short of halfway springs back", false, {{15, 25}, {20, 25}, {23, 25}}, false, 0},
      {"there and back again", false, {{15, 25}, {55, 25}, {15, 25}}, false, 0},
      {"pushed against its own end", true, {{20, 25}, {60, 25}}, true, 0},
      {"lifted far outside after passing halfway", false, {{15, 25}, {35, 25}, {35, 200}}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
    auto toggle = std::make_shared<UISwitch>(CGRectMake(10, 10, 51, 31));
    window->addSubview(toggle);
    toggle->setOn(c.startsOn);
    int changes = 0;
    toggle->addTarget([&](UIControl&) { ++changes; }, UIControlEvents::ValueChanged);
    Finger finger(*window, c.path.front());
    for (size_t i = 1; i < c.path.size(); ++i) finger.moveTo(c.path[i]);
    // The thumb follows the finger while it is down; the value waits for the lift.
    const double followed = (c.startsOn ? 1.0 : 0.0) + (c.path.back().x() - c.path.front().x()) / 20.0;
    // The position depends on the start and the net horizontal distance, clamped to 0..1. From
    // off, 15 to 55 gives 40 / 20 = 2, clamped to 1; from on, 55 to 15 gives 1 - 2 = -1, clamped
    // to 0.
    EXPECT_DOUBLE_EQ(toggle->thumbPosition(), std::clamp(followed, 0.0, 1.0));
    EXPECT_EQ(toggle->isOn(), c.startsOn);
    finger.lift();
    EXPECT_EQ(toggle->isOn(), c.endsOn);
    // The lift snaps the thumb fully to one end, and the new position can be read at once, without
    // running the run loop.
    EXPECT_EQ(toggle->thumbPosition(), c.endsOn ? 1.0 : 0.0);
    EXPECT_EQ(changes, c.changes);
  }
}

TEST(UISwitch, DraggedInsideAVerticalListTheSwitchTakesTheSidewaysDrag) {
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
  auto list = std::make_shared<UIScrollView>(CGRectMake(0, 0, 375, 667));
  // Taller than the list, so it could scroll vertically; a zero offset at the end then shows that
  // the switch won the drag.
  list->setContentSize(CGSizeMake(375, 2000));
  window->addSubview(list);
  auto toggle = std::make_shared<UISwitch>(CGRectMake(300, 100, 51, 31));
  list->addSubview(toggle);
  int changes = 0;
  toggle->addTarget([&](UIControl&) { ++changes; }, UIControlEvents::ValueChanged);
  Finger finger(*window, {305, 115});
  // Goes 40 points sideways but only 1 down, so the movement is clearly horizontal; 40 / 20 is
  // clamped to a thumb position of 1.
  for (double x = 310; x <= 345; x += 5) finger.moveTo({x, 116});
  EXPECT_DOUBLE_EQ(toggle->thumbPosition(), 1.0);
  finger.lift();
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(changes, 1);
  EXPECT_DOUBLE_EQ(list->contentOffset().y(), 0);
}

TEST(UISegmentedControl, TapSelectsEnabledSegmentsOnce) {
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
  auto segments = std::make_shared<UISegmentedControl>(QStringList{"频道", "我的订阅", "其他"});
  segments->setFrame(CGRectMake(0, 0, 300, 30));
  window->addSubview(segments);
  EXPECT_EQ(segments->selectedSegmentIndex(), UISegmentedControlNoSegment);
  QList<qint64> sent;
  // The cast relies on the sender being the control the handler was added to.
  segments->addTarget([&](UIControl& c) { sent << static_cast<UISegmentedControl&>(c).selectedSegmentIndex(); },
                      UIControlEvents::ValueChanged);
  // This overload disables the single segment at index 2, not the whole control.
  segments->setEnabled(false, 2);
  Finger::tap(*window, {150, 15});
  Finger::tap(*window, {150, 15});  // same segment: no change
  Finger::tap(*window, {250, 15});  // disabled segment
  Finger::tap(*window, {10, 15});
  EXPECT_EQ(sent, QList<qint64>({1, 0}));

  segments->insertSegmentWithTitle("新", 0);
  // The selection follows its segment: index 0 was selected, and the insertion in front moves it
  // to 1.
  EXPECT_EQ(segments->selectedSegmentIndex(), 1);
  EXPECT_EQ(segments->titleForSegmentAtIndex(2), "我的订阅");
  // Removes the selected segment itself, which clears the selection rather than passing it to a
  // neighbour.
  segments->removeSegmentAtIndex(1);
  EXPECT_EQ(segments->selectedSegmentIndex(), UISegmentedControlNoSegment);
  // Three segments remain, so 7 is out of range and counts as no selection.
  segments->setSelectedSegmentIndex(7);
  EXPECT_EQ(segments->selectedSegmentIndex(), UISegmentedControlNoSegment);
}

TEST(UIPageControl, SizesForPagesAndStepsByTaps) {
  auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
  auto pages = std::make_shared<UIPageControl>(CGRectMake(0, 0, 200, 37));
  window->addSubview(pages);
  EXPECT_EQ(pages->sizeForNumberOfPages(0).width(), 0);
  EXPECT_EQ(pages->sizeForNumberOfPages(1).width(), 7);
  // Three 7-point dots with two 9-point gaps make 39. The gaps lie only between dots, so one page
  // needs 7 and no pages need 0.
  EXPECT_EQ(pages->sizeForNumberOfPages(3), CGSizeMake(3 * 7 + 2 * 9, 37));
  pages->setNumberOfPages(3);
  pages->setCurrentPage(5);
  // A page past the end is clamped to the last one, index 2 of 3.
  EXPECT_EQ(pages->currentPage(), 2);
  int changes = 0;
  pages->addTarget([&](UIControl&) { ++changes; }, UIControlEvents::ValueChanged);
  Finger::tap(*window, {190, 20});  // right half on the last page: nothing
  // A tap in the left half steps one page back; this is the only tap that sends an event.
  Finger::tap(*window, {10, 20});
  EXPECT_EQ(pages->currentPage(), 1);
  EXPECT_EQ(changes, 1);
  pages->setNumberOfPages(1);
  // Reducing the number of pages pulls the current page back into range.
  EXPECT_EQ(pages->currentPage(), 0);
  const auto centers = pages->dotCenters();
  ASSERT_EQ(centers.size(), 1u);
  // A single dot sits in the middle of the 200 by 37 bounds.
  EXPECT_EQ(centers[0], CGPointMake(100, 18.5));
}

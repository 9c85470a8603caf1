/*
 * Sends a simulated finger through a window at a scroll view and checks who ends up with the
 * touch: the button in the content, the scroll view's pan, or one of two nested scroll views. The
 * button writes its control events into a log, which is read together with the content offset.
 * Delays and speeds depend on how long the main run loop runs between touches, so the order of
 * those calls is part of each test.
 */
#include "ScrollTestFinger.h"

#include "UIKit/UIButton.h"
#include "UIKit/UIPanGestureRecognizer.h"
#include "UIKit/UIScrollView.h"
#include "UIKit/UIWindow.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Keeps every content touch to the content, as a subclass of the phone's scroll view may.
class KeepingScrollView : public UIScrollView {
public:
  using UIScrollView::UIScrollView;
  bool touchesShouldCancelInContentView(UIView*) const override { return false; }
};

// The handlers hold the log by reference, so it must outlive every event the button sends.
std::shared_ptr<UIButton> loggingButton(const CGRect& frame, QStringList& log) {
  auto button = std::make_shared<UIButton>(frame);
  const std::pair<UIControlEvents, QString> events[] = {{UIControlEvents::TouchDown, "down"},
                                                        {UIControlEvents::TouchUpInside, "upInside"},
                                                        {UIControlEvents::TouchUpOutside, "upOutside"},
                                                        {UIControlEvents::TouchCancel, "cancel"}};
  for (const auto& [event, name] : events) {
    // The name is copied into the handler, because the events array is gone once this function
    // returns.
    button->addTarget([&log, name = name](UIControl&) { log << name; }, event);
  }
  return button;
}

class ScrollContentTouchTest : public ::testing::Test {
protected:
  void SetUp() override {
    window = std::make_shared<UIWindow>(CGRect(0, 0, 375, 667));
    window->makeKeyAndVisible();
  }
  void TearDown() override { UIWindow::resetAll(); }

  // A tall scroll view filling the window with a button in its content at (100, 300).
  void makeScrollView(std::shared_ptr<UIScrollView> view) {
    scroll = std::move(view);
    scroll->setFrame(CGRect(0, 0, 375, 667));
    scroll->setContentSize(CGSize(375, 3000));
    // The button spans x 100 to 275 and y 300 to 360, so a touch at (150, 330) lands on it, a 5
    // point wobble stays inside and a 200 point drag ends outside, at y 130.
    button = loggingButton(CGRect(100, 300, 175, 60), log);
    scroll->addSubview(button);
    window->addSubview(scroll);
  }

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<UIScrollView> scroll;
  std::shared_ptr<UIButton> button;
  QStringList log;
};

}  // namespace

TEST_F(ScrollContentTouchTest, ADragFromAButtonScrollsAndATapStillPressesIt) {
  struct Case {
    const char* name;
    bool delays = true;
    bool canCancel = true;
    bool keepsControls = false;
    double holdBeforeMoving = 0;  // seconds the finger rests on the button first
    double travel = 200;          // upwards, points
    QStringList events;           // the button's
    double offset;                // content offset while the finger is still down
  };
  // With the delay on and no hold, the finger moves in ten steps of 20 points, 0.01 seconds apart,
  // so the pan takes over before the content gets the touch, and whether it could be cancelled no
  // longer matters. A 0.2 second hold outlasts the delay, so the button is pressed first.
  const Case cases[] = {
      {"moving off at once: the button never hears of it", true, true, false, 0, 200, {}, 200},
      {"resting first: the drag cancels the pressed button", true, true, false, 0.2, 200, {"down", "cancel"}, 200},
      {"no delay: pressed at once, then cancelled", false, true, false, 0, 200, {"down", "cancel"}, 200},
      {"content touches not cancellable: the button keeps the touch",
       true,
       false,
       false,
       0.2,
       200,
       {"down", "upOutside"},
       0},
      {"not cancellable, but the drag came before the delay", true, false, false, 0, 200, {}, 200},
      {"the scroll view keeps controls' touches", true, true, true, 0.2, 200, {"down", "upOutside"}, 0},
      {"a wobble within the slop is still a tap", true, true, false, 0.2, 5, {"down", "upInside"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeScrollView(c.keepsControls ? std::make_shared<KeepingScrollView>() : std::make_shared<UIScrollView>());
    scroll->setDelaysContentTouches(c.delays);
    scroll->setCanCancelContentTouches(c.canCancel);
    log.clear();
    ScrollTestFinger finger(window);
    finger.down(CGPoint(150, 330));
    if (c.holdBeforeMoving > 0) RunLoop::main().runFor(c.holdBeforeMoving);
    finger.move(CGPoint(150, 330 - c.travel), 10, 0.1);
    // Read before the release, since a finger leaving at 2000 points a second may send the content
    // further. The full 200 points count, with no slop taken off.
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), c.offset);
    EXPECT_EQ(scroll->isDragging(), c.offset != 0);
    if (c.offset != 0) {
      EXPECT_FALSE(button->isHighlighted());
    }
    finger.up();
    EXPECT_EQ(log, c.events);
    // Lets any motion left after the release run out before the next case puts a new scroll view
    // in the window.
    RunLoop::main().runFor(5);
    scroll->removeFromSuperview();
  }
}

TEST_F(ScrollContentTouchTest, QuickTapsReachTheButtonAndHeldTouchesArriveAfterTheDelay) {
  makeScrollView(std::make_shared<UIScrollView>());
  ScrollTestFinger finger(window);
  // Down and up come with no loop time between them, so the delay can't have run out; the release
  // has to deliver both events.
  finger.tap(CGPoint(150, 330));
  EXPECT_EQ(log, QStringList({"down", "upInside"}));

  log.clear();
  finger.down(CGPoint(150, 330));
  // Two steps of 0.1 seconds bracket the delay: nothing at 0.1, pressed by 0.2.
  RunLoop::main().runFor(0.1);
  EXPECT_TRUE(log.isEmpty());
  EXPECT_FALSE(button->isHighlighted());
  RunLoop::main().runFor(0.1);
  EXPECT_EQ(log, QStringList({"down"}));
  EXPECT_TRUE(button->isHighlighted());
  finger.up();
  EXPECT_EQ(log, QStringList({"down", "upInside"}));
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), 0);
}

TEST_F(ScrollContentTouchTest, ThePanRecognizerIsTheScrollViewsOwn) {
  makeScrollView(std::make_shared<UIScrollView>());
  auto pan = scroll->panGestureRecognizer();
  ASSERT_TRUE(pan);
  EXPECT_EQ(pan->view(), scroll.get());
  QList<UIGestureRecognizerState> states;
  double translationAtEnd = 0;
  pan->addTarget([&](UIGestureRecognizer& r) {
    states << r.state();
    translationAtEnd = static_cast<UIPanGestureRecognizer&>(r).translationInView(scroll.get()).y();
  });
  ScrollTestFinger(window).drag(CGPoint(150, 330), CGPoint(150, 130), 10, 0.1);
  ASSERT_GE(states.size(), 3);
  EXPECT_EQ(states.first(), UIGestureRecognizerState::Began);
  EXPECT_EQ(states.last(), UIGestureRecognizerState::Ended);
  EXPECT_LT(translationAtEnd, -150);
  EXPECT_TRUE(log.isEmpty());

  // Switched off, the content stays put and the button keeps its touch.
  RunLoop::main().runFor(5);
  // The first drag left the content scrolled, which would move the button away from under (150,
  // 330).
  scroll->setContentOffset(CGPoint(0, 0));
  pan->setEnabled(false);
  ScrollTestFinger(window).drag(CGPoint(150, 330), CGPoint(150, 130), 10, 0.1);
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), 0);
  // No pan claims the touch now, so the button gets it and sees it end at y 130, above its top
  // edge at 300.
  EXPECT_EQ(log, QStringList({"down", "upOutside"}));
}

// A horizontal pager of three pages, each a vertical list with a button: the list takes vertical drags, the
// pager sideways ones, and a drag that begins on the button is theirs too.
TEST_F(ScrollContentTouchTest, NestedScrollViewsEachTakeTheirOwnAxis) {
  auto pager = std::make_shared<UIScrollView>(CGRect(0, 0, 375, 667));
  pager->setPagingEnabled(true);
  pager->setContentSize(CGSize(375 * 3, 667));
  window->addSubview(pager);
  std::vector<std::shared_ptr<UIScrollView>> lists;
  for (int page = 0; page < 3; ++page) {
    auto list = std::make_shared<UIScrollView>(CGRect(375 * page, 0, 375, 667));
    list->setContentSize(CGSize(375, 3000));
    list->addSubview(loggingButton(CGRect(100, 300, 175, 60), log));
    pager->addSubview(list);
    lists.push_back(list);
  }
  struct Case {
    const char* name;
    CGPoint from, to;
    double pagerX, listY;  // while the finger is down
    double restingPagerX;
  };
  // In the sideways rows the finger goes from x 300 to 60, so the pager follows by 240 of its 375
  // points and comes to rest on the next page at 375. The smaller drift on the other axis, 10 or
  // 20 points, must move nothing.
  const Case cases[] = {
      {"vertical on the button scrolls the list", {150, 330}, {160, 130}, 0, 200, 0},
      {"sideways on the button turns the page", {300, 330}, {60, 350}, 240, 0, 375},
      {"sideways off the button turns the page", {300, 100}, {60, 90}, 240, 0, 375},
      {"vertical off the button scrolls the list", {200, 600}, {190, 300}, 0, 300, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share these views, and one that turned the page leaves the pager at 375, where the
    // finger would meet the second list instead of lists[0].
    pager->setContentOffset(CGPoint(0, 0));
    for (auto& list : lists) list->setContentOffset(CGPoint(0, 0));
    log.clear();
    ScrollTestFinger finger(window);
    finger.down(c.from);
    finger.move(c.to, 10, 0.5);
    EXPECT_DOUBLE_EQ(pager->contentOffset().x(), c.pagerX);
    EXPECT_DOUBLE_EQ(pager->contentOffset().y(), 0);
    EXPECT_DOUBLE_EQ(lists[0]->contentOffset().y(), c.listY);
    EXPECT_DOUBLE_EQ(lists[0]->contentOffset().x(), 0);
    finger.up();
    // Long enough for the page to settle, and for a touch merely held back to show up in the log.
    RunLoop::main().runFor(5);
    EXPECT_DOUBLE_EQ(pager->contentOffset().x(), c.restingPagerX);
    EXPECT_TRUE(log.isEmpty()) << log.join(",").toStdString();
  }
}

/*
 * Scripted fingers and pinches act on a UIScrollView here, and the run loop is then run for a set
 * time so that settling, throws and animations can play out. What is checked is the resulting
 * offset or zoom scale, the run loop mode, and the order of delegate calls. The fixture puts a
 * scroll view as large as its window into that window and hooks up a delegate that logs its calls
 * by name. Time has to be given explicitly: an animated change or a throw is still under way until
 * the run loop has run.
 */
#include "ScrollTestFinger.h"

#include "Foundation/NSTimer.h"
#include "PinchDriver.h"
#include "UIKit/UIPinchGestureRecognizer.h"
#include "UIKit/UIScrollView.h"
#include "UIKit/UIWindow.h"

#include <gtest/gtest.h>

namespace {

// Logs delegate calls by name and also serves as the source of the view to zoom. The two flags
// capture the scroll view's state at the moment of a callback, which could not be read afterwards.
struct RecordingDelegate : UIScrollViewDelegate {
  QStringList calls;
  int didScrollCount = 0;
  std::shared_ptr<UIView> zoomView;
  // Starts as false, so a true value proves that the callback ran and that isDragging() was
  // already set by then.
  bool draggingWhenWillBegin = false;
  // Starts as true, so a false value proves that the callback ran and that the deceleration was
  // already over by then.
  bool deceleratingAtEnd = true;

  // Repeats of other calls are kept, so tests may count didZoom. For example didScroll, didScroll,
  // didZoom, didZoom, didScroll is logged as didScroll, didZoom, didZoom, didScroll.
  void note(const QString& call) {
    // Runs of didScroll collapse into one entry: the order of the other calls is what matters.
    if (call == "didScroll" && !calls.isEmpty() && calls.last() == call) return;
    calls << call;
  }
  void scrollViewDidScroll(UIScrollView&) override {
    // Counted before note() folds repeats, so the number of scroll steps remains available to the
    // animation test.
    ++didScrollCount;
    note("didScroll");
  }
  void scrollViewWillBeginDragging(UIScrollView& s) override {
    draggingWhenWillBegin = s.isDragging();
    note("willBeginDragging");
  }
  // The target offset is left untouched, so a throw comes to rest where the scroll view itself
  // decides.
  void scrollViewWillEndDragging(UIScrollView&, const CGPoint&, CGPoint*) override { note("willEndDragging"); }
  void scrollViewDidEndDragging(UIScrollView&, bool willDecelerate) override {
    note(willDecelerate ? "didEndDragging(decelerate)" : "didEndDragging");
  }
  void scrollViewWillBeginDecelerating(UIScrollView&) override { note("willBeginDecelerating"); }
  void scrollViewDidEndDecelerating(UIScrollView& s) override {
    deceleratingAtEnd = s.isDecelerating();
    note("didEndDecelerating");
  }
  void scrollViewDidEndScrollingAnimation(UIScrollView&) override { note("didEndScrollingAnimation"); }
  // Null until a test sets zoomView. With null, setting a scale or pinching leaves the zoom as it
  // was.
  std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView&) override { return zoomView; }
  void scrollViewDidZoom(UIScrollView&) override { note("didZoom"); }
  void scrollViewDidEndZooming(UIScrollView&, UIView*, CGFloat) override { note("didEndZooming"); }
};

// GoogleTest makes a new fixture object for each test, so the log and the counters start empty
// each time.
class ScrollViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    window = std::make_shared<UIWindow>(CGRect(0, 0, 375, 667));
    window->makeKeyAndVisible();
    scroll = std::make_shared<UIScrollView>(CGRect(0, 0, 375, 667));
    scroll->setDelegate(delegate);
    window->addSubview(scroll);
  }
  // A static call: it deals with window state that is not tied to this fixture's own pointer, so
  // one test's key window does not linger into the next.
  void TearDown() override { UIWindow::resetAll(); }

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<UIScrollView> scroll;
  // Made before SetUp runs, which passes it to the scroll view. This pointer keeps the delegate
  // alive for the whole test.
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

// The finger needs the window made in SetUp.
#define FINGER ScrollTestFinger(window)

}  // namespace

// A page is 375 points wide. The slow drag of 200 points covers 0.53 of a page and turns it, while
// 150 points covers 0.4 and springs back. The flick of 60 points in 0.05 s covers just 0.16 of a
// page, but at 1200 points per second it turns the page all the same.
TEST_F(ScrollViewTest, PagingSettlesOnAPageBoundaryByDistanceOrFlick) {
  struct Case {
    const char* name;
    double fingerDx;  // negative: towards the next page
    double duration;  // of the drag
    double startPage;
    double expectedPage;
  };
  const Case cases[] = {
      {"slow drag past half a page turns it", -200, 1.0, 0, 1},
      {"slow drag short of half a page springs back", -150, 1.0, 1, 1},
      {"quick short flick turns the page", -60, 0.05, 1, 2},
      {"quick flick backwards", 60, 0.05, 2, 1},
      {"long fast drag still turns one page only", -340, 0.1, 1, 2},
      {"flick before the first page stays on it", 120, 0.05, 0, 0},
      {"flick past the last page stays on it", -120, 0.05, 4, 4},
  };
  scroll->setContentSize(CGSize(375 * 5, 667));
  scroll->setPagingEnabled(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sets the starting page afresh, so a case does not depend on where the one before it ended.
    scroll->setContentOffset(CGPoint(c.startPage * 375, 0));
    // Starts near the edge the finger moves away from, so the longest drag still fits in the view:
    // 360 - 340 = 20.
    const CGPoint from(c.fingerDx < 0 ? 360 : 20, 300);
    FINGER.drag(from, from + CGPoint(c.fingerDx, 0), 10, c.duration);
    RunLoop::main().runFor(1.0);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x(), c.expectedPage * 375);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), 0);
    EXPECT_FALSE(scroll->isDecelerating());
  }
}

// The finger travels 400 of 667 points, 0.6 of a page, so the slow drag goes on to page one.
// Settling on the page counts as decelerating and reports its end once.
TEST_F(ScrollViewTest, VerticalPagingUsesThePageHeight) {
  scroll->setContentSize(CGSize(375, 667 * 3));
  scroll->setPagingEnabled(true);
  FINGER.drag(CGPoint(200, 600), CGPoint(200, 200), 10, 1.0);
  RunLoop::main().runFor(1.0);
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), 667);
  EXPECT_EQ(delegate->calls.count("didEndDecelerating"), 1);
}

TEST_F(ScrollViewTest, DefaultModeTimersWaitWhileDraggingAndDecelerating) {
  scroll->setContentSize(CGSize(375, 5000));
  int defaultFires = 0, commonFires = 0;
  auto defaultTimer = NSTimer::scheduledTimer(0.25, true, [&](NSTimer&) { ++defaultFires; });
  auto commonTimer = NSTimer::scheduledTimer(
      0.25, true, [&](NSTimer&) { ++commonFires; }, TimerModes::Common);

  ScrollTestFinger f(window);
  f.down(CGPoint(200, 600));
  // The first 0.1 s is shorter than the 0.25 s interval, so neither timer is due before the drag
  // has switched the mode to tracking.
  f.move(CGPoint(200, 500), 10, 0.1);
  EXPECT_EQ(RunLoop::main().currentMode(), RunLoopMode::Tracking);
  f.move(CGPoint(200, 100), 40, 1.0);
  EXPECT_EQ(defaultFires, 0);
  // The two moves last 1.1 s together, which leaves room for four intervals of 0.25 s.
  EXPECT_GE(commonFires, 4);
  f.up();
  // Thrown content keeps the tracking mode until it comes to rest.
  EXPECT_TRUE(scroll->isDecelerating());
  EXPECT_EQ(RunLoop::main().currentMode(), RunLoopMode::Tracking);
  // Returns as soon as the content rests; the 10 seconds are an upper limit.
  RunLoop::main().runUntil([&] { return !scroll->isDecelerating(); }, 10);
  EXPECT_EQ(RunLoop::main().currentMode(), RunLoopMode::Default);
  RunLoop::main().runFor(0.3);
  EXPECT_GE(defaultFires, 1);
  // Both timers repeat and their blocks refer to local counters, so they must be stopped before
  // the test returns.
  defaultTimer->invalidate();
  commonTimer->invalidate();
}

TEST_F(ScrollViewTest, DragThenDecelerateReportsToTheDelegateInOrder) {
  scroll->setContentSize(CGSize(375, 5000));
  FINGER.drag(CGPoint(200, 600), CGPoint(200, 300), 10, 0.2);
  EXPECT_TRUE(delegate->draggingWhenWillBegin);
  EXPECT_TRUE(scroll->isDecelerating());
  const double atRelease = scroll->contentOffset().y();
  EXPECT_NEAR(atRelease, 300, 1e-9);  // the content follows the finger exactly
  // The throw should end near 300 + 748.5 = 1048.5, well before the last possible offset of 5000 -
  // 667 = 4333, so no bounce disturbs the distance.
  RunLoop::main().runFor(6.0);
  EXPECT_FALSE(scroll->isDecelerating());
  EXPECT_FALSE(delegate->deceleratingAtEnd);
  // 1500 pt/s thrown: about 750 pt further, inside the content.
  EXPECT_NEAR(scroll->contentOffset().y(), atRelease + 1500 * 0.499, 5);
  // The first didScroll entry covers the whole drag and the second the whole throw. The calls
  // between them keep the two runs from merging into one.
  EXPECT_EQ(delegate->calls,
            QStringList({"willBeginDragging", "didScroll", "willEndDragging", "didEndDragging(decelerate)",
                         "willBeginDecelerating", "didScroll", "didEndDecelerating"}));
}

TEST_F(ScrollViewTest, AFingerThatRestsBeforeLiftingDoesNotDecelerate) {
  scroll->setContentSize(CGSize(375, 5000));
  ScrollTestFinger f(window);
  f.down(CGPoint(200, 600));
  f.move(CGPoint(200, 400));
  // The finger stays down without moving for half a second, so the earlier 200-point move no
  // longer counts as a throw at release.
  RunLoop::main().runFor(0.5);
  f.up();
  EXPECT_FALSE(scroll->isDecelerating());
  EXPECT_EQ(delegate->calls.last(), "didEndDragging");
  EXPECT_EQ(RunLoop::main().currentMode(), RunLoopMode::Default);
}

TEST_F(ScrollViewTest, BouncesPastTheEdgeAndSpringsBackOrClampsWithoutBounce) {
  scroll->setContentSize(CGSize(375, 2000));
  ScrollTestFinger f(window);
  f.down(CGPoint(200, 100));
  f.move(CGPoint(200, 300));
  // The finger travels 200 points down from offset 0, so the content goes 100 points beyond the
  // top.
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), -100);  // half the finger's travel beyond the top
  f.up();
  RunLoop::main().runFor(1.0);
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), 0);

  scroll->setBounces(false);
  f.down(CGPoint(200, 100));
  f.move(CGPoint(200, 300));
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), 0);
  f.up();

  // A short content does not move at all unless it is told to bounce.
  scroll->setBounces(true);
  // 300 points of content in a 667-point view leave nothing to scroll, so the same finger movement
  // does not even begin a drag.
  scroll->setContentSize(CGSize(375, 300));
  f.down(CGPoint(200, 100));
  f.move(CGPoint(200, 300));
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), 0);
  EXPECT_FALSE(scroll->isDragging());
  f.up();
  scroll->setAlwaysBounceVertical(true);
  f.down(CGPoint(200, 100));
  f.move(CGPoint(200, 300));
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), -100);
  f.up();
}

TEST_F(ScrollViewTest, DirectionalLockKeepsADiagonalDragOnItsMainAxis) {
  scroll->setContentSize(CGSize(2000, 2000));
  scroll->setContentOffset(CGPoint(500, 500));
  scroll->setDirectionalLockEnabled(true);
  ScrollTestFinger f(window);
  f.down(CGPoint(300, 300));
  f.move(CGPoint(200, 260));
  // The finger moves 100 left and 40 up. The lock keeps the larger axis, 500 + 100 = 600, and
  // drops the other, which stays at 500.
  EXPECT_DOUBLE_EQ(scroll->contentOffset().x(), 600);
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), 500);
  f.up();
  // Lets any remaining motion die down, as it could shift the offset that the second half sets.
  RunLoop::main().runFor(5);

  scroll->setDirectionalLockEnabled(false);
  scroll->setContentOffset(CGPoint(500, 500));
  f.down(CGPoint(300, 300));
  f.move(CGPoint(200, 260));
  EXPECT_DOUBLE_EQ(scroll->contentOffset().x(), 600);
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), 540);
  f.up();
}

TEST_F(ScrollViewTest, AnimatedOffsetEndsWithDidEndScrollingAnimation) {
  scroll->setContentSize(CGSize(375, 5000));
  scroll->setContentOffset(CGPoint(0, 1000), true);
  // The animated call returns before the first step, so the offset is still the old one.
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), 0);
  RunLoop::main().runFor(0.15);
  const double midway = scroll->contentOffset().y();
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 1000);
  RunLoop::main().runFor(0.3);
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), 1000);
  // Uses the raw counter, because the log folds the animation's steps into one didScroll entry.
  EXPECT_GT(delegate->didScrollCount, 3);
  EXPECT_EQ(delegate->calls.count("didEndScrollingAnimation"), 1);

  // Not animated: at once, and no end-of-animation call.
  scroll->setContentOffset(CGPoint(0, 200), false);
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), 200);
  // A full second is given so that a late end-of-animation call would show up in the count, which
  // must stay at one.
  RunLoop::main().runFor(1);
  EXPECT_EQ(delegate->calls.count("didEndScrollingAnimation"), 1);
  // Default-mode work is not held up by an animation from code.
  EXPECT_EQ(RunLoop::main().currentMode(), RunLoopMode::Default);
}

TEST_F(ScrollViewTest, ContentOffsetObserversSeeOldAndNewValues) {
  scroll->setContentSize(CGSize(375, 5000));
  std::vector<std::pair<double, double>> seen;
  auto subscription = scroll->addContentOffsetObserver(
      [&](const CGPoint& oldOffset, const CGPoint& newOffset) { seen.emplace_back(oldOffset.y(), newOffset.y()); });
  scroll->setContentOffset(CGPoint(0, 40));
  // Setting the same offset again does not notify, so two pairs are seen and not three. The change
  // to 10 comes after the subscription has ended.
  scroll->setContentOffset(CGPoint(0, 40));
  scroll->setContentOffset(CGPoint(0, 90));
  subscription.reset();
  scroll->setContentOffset(CGPoint(0, 10));
  EXPECT_EQ(seen, (std::vector<std::pair<double, double>>{{0, 40}, {40, 90}}));
}

TEST_F(ScrollViewTest, AnObserverSubscriptionMayOutliveItsScrollView) {
  auto subscription = scroll->addDraggingObserver([](bool) {});
  std::weak_ptr<UIScrollView> gone = scroll;
  // The window holds the view too, so it must be taken out before the fixture's pointer is
  // dropped; the weak pointer confirms that nothing else keeps it alive.
  scroll->removeFromSuperview();
  scroll.reset();
  ASSERT_TRUE(gone.expired());
  subscription.reset();
  EXPECT_FALSE(subscription.isActive());
}

TEST_F(ScrollViewTest, ZoomStaysBetweenTheScalesAndScalesTheZoomedView) {
  auto image = std::make_shared<UIView>(CGRect(0, 0, 375, 500));
  scroll->addSubview(image);
  scroll->setContentSize(CGSize(375, 500));
  delegate->zoomView = image;
  scroll->setMinimumZoomScale(0.5);
  scroll->setMaximumZoomScale(2);

  // A scale of 5 is held to the maximum of 2, giving 375 x 500 times 2 = 750 x 1000. The later 0.1
  // is raised to 0.5, giving 187.5 x 250.
  scroll->setZoomScale(5);
  EXPECT_DOUBLE_EQ(scroll->zoomScale(), 2);
  EXPECT_EQ(image->frame(), CGRect(0, 0, 750, 1000));
  EXPECT_EQ(scroll->contentSize(), CGSize(750, 1000));
  scroll->setZoomScale(0.1);
  EXPECT_DOUBLE_EQ(scroll->zoomScale(), 0.5);
  EXPECT_EQ(scroll->contentSize(), CGSize(187.5, 250));
  EXPECT_EQ(delegate->calls.count("didZoom"), 2);

  scroll->setZoomScale(1, true);
  EXPECT_DOUBLE_EQ(scroll->zoomScale(), 0.5);
  RunLoop::main().runFor(0.1);
  EXPECT_GT(scroll->zoomScale(), 0.5);
  EXPECT_TRUE(scroll->isZooming());
  RunLoop::main().runFor(0.5);
  EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1);
  EXPECT_FALSE(scroll->isZooming());
  // The two immediate changes above reported didZoom but no end; this one call belongs to the
  // animated change.
  EXPECT_EQ(delegate->calls.count("didEndZooming"), 1);

  // The lower-right quarter of the picture fills the view at double size.
  scroll->zoomToRect(CGRect(187.5, 250, 187.5, 250), false);
  EXPECT_DOUBLE_EQ(scroll->zoomScale(), 2);
  // The rectangle's origin at scale 2 is (375, 500), but 1000 points of content in a 667-point
  // view scroll no further than 333.
  EXPECT_EQ(scroll->contentOffset(), CGPoint(375, 333));

  // Without a view to zoom nothing changes.
  delegate->zoomView = nullptr;
  scroll->setZoomScale(1);
  EXPECT_DOUBLE_EQ(scroll->zoomScale(), 2);
}

TEST_F(ScrollViewTest, TwoFingersZoomWithinTheScales) {
  auto image = std::make_shared<UIView>(CGRect(0, 0, 375, 500));
  scroll->addSubview(image);
  scroll->setContentSize(CGSize(375, 500));
  delegate->zoomView = image;
  scroll->setMinimumZoomScale(0.5);
  scroll->setMaximumZoomScale(2);

  // The finger gap grows from 100 to 150, so the scale becomes 1.5. The next pinch asks for 1.5 x
  // 4 = 6 and stops at 2; the last asks for 2 x 0.1 = 0.2 and stops at 0.5.
  PinchDriver::pinch(*window, {187, 300}, 100, 150, 6, 0.2);
  EXPECT_NEAR(scroll->zoomScale(), 1.5, 1e-6);
  PinchDriver::pinch(*window, {187, 300}, 100, 400, 6, 0.2);
  EXPECT_DOUBLE_EQ(scroll->zoomScale(), 2);
  PinchDriver::pinch(*window, {187, 300}, 300, 30, 6, 0.2);
  EXPECT_DOUBLE_EQ(scroll->zoomScale(), 0.5);
  EXPECT_GT(delegate->calls.count("didZoom"), 2);

  // Without a view to zoom a pinch changes nothing.
  delegate->zoomView = nullptr;
  PinchDriver::pinch(*window, {187, 300}, 100, 200, 6, 0.2);
  EXPECT_DOUBLE_EQ(scroll->zoomScale(), 0.5);
}

TEST_F(ScrollViewTest, ATouchOnMovingContentStopsIt) {
  scroll->setContentSize(CGSize(375, 20000));
  // 500 points in 0.1 s is a fast throw, and the content is long enough for it to be still running
  // 0.2 s later.
  FINGER.drag(CGPoint(200, 600), CGPoint(200, 100), 10, 0.1);
  RunLoop::main().runFor(0.2);
  ASSERT_TRUE(scroll->isDecelerating());
  ScrollTestFinger f(window);
  f.down(CGPoint(200, 300));
  EXPECT_FALSE(scroll->isDecelerating());
  const double caught = scroll->contentOffset().y();
  // The finger rests on the view for a second, which shows that the throw was ended and not just
  // paused for a moment.
  RunLoop::main().runFor(1);
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), caught);
  f.up();
  EXPECT_EQ(RunLoop::main().currentMode(), RunLoopMode::Default);
}

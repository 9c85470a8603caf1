// The mouse wheel and the touchpad scrolling scroll views and web pages through the window host.
#include "DesktopDriver.h"
#include "ScreenDriver.h"
#include "TestList.h"

#include "Foundation/RunLoop.h"
#include "UIKit/RefreshFooter.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITableViewCell.h"
#include "UIKit/UIWebView.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Forty rows of 50 points; logs the scroll callbacks and any selection.
struct Rows : UITableViewDataSource, UITableViewDelegate {
  qint64 numberOfRowsInSection(UITableView&, qint64) override { return 40; }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, const NSIndexPath& path) override {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, QStringLiteral("row"));
    cell->textLabel()->setText(QString::number(path.row()));
    return cell;
  }
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 50; }
  void didSelectRowAtIndexPath(UITableView&, const NSIndexPath&) override { events << "selected"; }
  void scrollViewWillBeginDragging(UIScrollView&) override { events << "begin"; }
  void scrollViewDidScroll(UIScrollView&) override { ++scrolls; }
  void scrollViewDidEndDragging(UIScrollView&, bool decelerate) override {
    // Keeps the two ways a drag can end apart, so the tests can tell a plain stop from one that
    // runs on.
    events << (decelerate ? "end, decelerating" : "end");
  }
  QStringList events;
  int scrolls = 0;
};

// A table of 40 * 50 = 2000 points in a view 667 high, which leaves 1333 points to scroll. The
// members are initialised before the constructor's body uses them, and the struct holds its own
// reference to the rows, so they last as long as the screen does.
struct TableScreen {
  TableScreen() {
    table->setDataSource(rows);
    table->setDelegate(rows);
    screen.show(table);
    screen.runFor(0);
  }
  ScreenDriver screen;
  std::shared_ptr<Rows> rows = std::make_shared<Rows>();
  std::shared_ptr<UITableView> table = std::make_shared<UITableView>(CGRect(0, 0, 375, 667));
};

}  // namespace

TEST(WindowWheelScrolling, WheelNotchesScrollATableAsOneDragThatNeverSelects) {
  TableScreen s;
  DesktopDriver desktop;
  // A negative notch moves down the content: 60 points here and 120 for the next, with no pause
  // between them, so both belong to one drag.
  desktop.wheel({100, 300}, {0, -1});
  desktop.wheel({100, 300}, {0, -2});
  EXPECT_EQ(s.table->contentOffset().y(), 180) << "three lines of 20 points a notch";
  EXPECT_TRUE(s.table->isDragging());
  EXPECT_EQ(RunLoop::main().currentMode(), RunLoopMode::Tracking);
  // No event says that a wheel has stopped, so the drag is over only once this much time passes
  // without a notch.
  s.screen.runFor(0.2);
  EXPECT_FALSE(s.table->isDragging()) << "a pause ends the gesture";
  EXPECT_EQ(RunLoop::main().currentMode(), RunLoopMode::Default);
  EXPECT_EQ(s.rows->events, (QStringList{"begin", "end"}));
  EXPECT_EQ(s.rows->scrolls, 2);

  // Three notches use up the 180 points, and the fourth finds the table already at 0 and must not
  // take it below.
  desktop.wheel({100, 300}, {0, 3});
  desktop.wheel({100, 300}, {0, 1});
  EXPECT_EQ(s.table->contentOffset().y(), 0) << "stops at the start";
  s.screen.runFor(0.2);
  EXPECT_EQ(s.rows->events, (QStringList{"begin", "end", "begin", "end"}));
}

TEST(WindowWheelScrolling, TouchpadGesturesEndWithTheirPhaseAndAMousePressEndsOne) {
  TableScreen s;
  DesktopDriver desktop;
  desktop.swipe({100, 300}, {0, -30}, Qt::ScrollBegin);
  desktop.swipe({100, 300}, {0, -45}, Qt::ScrollUpdate);
  EXPECT_EQ(s.table->contentOffset().y(), 75) << "a touchpad moves by its pixels";
  desktop.swipe({100, 300}, {0, 0}, Qt::ScrollEnd);
  EXPECT_FALSE(s.table->isDragging());

  // An update with no begin before it still opens a drag, which gives the mouse press something to
  // end.
  desktop.swipe({100, 300}, {0, -10}, Qt::ScrollUpdate);
  ASSERT_TRUE(s.table->isDragging());
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 300), QPointF(100, 300), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&desktop.host(), &press);
  EXPECT_FALSE(s.table->isDragging());
  EXPECT_EQ(s.rows->events, (QStringList{"begin", "end", "begin", "end"}));
  // Pairs the press, so that the host is not left with a button held down.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(100, 300), QPointF(100, 300), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(&desktop.host(), &release);
}

TEST(WindowWheelScrolling, AWheelToTheEndBeginsTheLoadMoreFooter) {
  TableScreen s;
  int loads = 0;
  s.table->setRefreshFooter(RefreshFooter::footerWithRefreshingBlock([&loads] { ++loads; }));
  DesktopDriver desktop;
  // One event of 40 notches asks for 2400 points, well past the 1333 there are, and so reaches the
  // end in a single step.
  desktop.wheel({100, 300}, {0, -40});
  EXPECT_EQ(loads, 1);
  s.screen.runFor(1);
  // The block never ends the refresh, so the footer's height stays part of what can be scrolled:
  // 1333 points plus the footer.
  EXPECT_EQ(s.table->contentOffset().y(), 40 * 50 + RefreshFooter::kHeight - 667);
}

// Forty rows, as a table or a grid: turned on at the end, the wheel pulls the list past it as a finger does where
// the list bounces, so that a list loading on a pull past its end loads for the wheel too; let go, it springs back.
TEST(WindowWheelScrolling, TheWheelPullsABouncingListPastItsEndAndLetsGo) {
  struct Case {
    const char* name;
    ListKind kind;
    bool bounces;
    CGFloat pull;
  };
  const Case cases[] = {
      {"table, bouncing", ListKind::Table, true, UIScrollView::kWheelPullLimit},
      {"table, not bouncing", ListKind::Table, false, 0},
      {"grid, bouncing", ListKind::Grid, true, UIScrollView::kWheelPullLimit},
      {"grid, not bouncing", ListKind::Grid, false, 0},
  };
  ScreenDriver screen;
  DesktopDriver desktop;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto list = TestList::make(c.kind, 40, CGRect(0, 0, 375, 600));
    list->view()->setBounces(c.bounces);
    // Taken at the moment the drag ends, since the list springs back afterwards and a later look
    // would miss the pull. It stays empty if the drag never ends, which the assertion below
    // catches.
    std::optional<CGFloat> letGoAt;
    auto letGo = list->view()->addDraggingObserver([&](bool dragging) {
      if (!dragging) letGoAt = list->view()->contentOffset().y();
    });
    screen.show(list->view());
    screen.runFor(0);
    const CGFloat end = list->contentHeight() - 600;
    // Thirty separate notches of 60 points, 1800 in all, with no pause between them, so they make
    // one drag that has to reach the end and use up the whole pull.
    for (int notch = 0; notch < 30; ++notch) desktop.wheel({100, 300}, {0, -1});
    screen.runFor(0.2);
    ASSERT_TRUE(letGoAt);
    EXPECT_EQ(*letGoAt, end + c.pull);
    screen.runFor(1);
    EXPECT_EQ(list->view()->contentOffset().y(), end) << "back at the end";
    // Far more than the way back, yet the offset is exactly 0 even for a list that bounces: the
    // wheel pulls past the end only.
    desktop.wheel({100, 300}, {0, 40});
    EXPECT_EQ(list->view()->contentOffset().y(), 0) << "the start gives nothing";
    screen.runFor(1);
    // The screen and the host serve all the cases, so the list has to go before the next one takes
    // its place under the pointer.
    list->view()->removeFromSuperview();
  }
}

TEST(WindowWheelScrolling, TheInnermostViewWithRoomTakesTheWheel) {
  TableScreen s;
  // A page laid into the table, as the article screen lays its web view: it leaves the wheel to the table.
  auto laidIn = std::make_shared<UIWebView>(CGRect(0, 0, 375, 200));
  // Its content has 1800 points of room, so only the disabled scrolling makes the wheel pass it
  // by.
  laidIn->scrollView().setScrollEnabled(false);
  laidIn->scrollView().setContentSize(CGSize(375, 2000));
  s.table->addSubview(laidIn);
  // A page of its own scrolls itself, within its height.
  auto page = std::make_shared<UIWebView>(CGRect(0, 400, 375, 200));
  // 260 points of content in a height of 200 leave 60 to scroll, one notch's worth.
  page->scrollView().setContentSize(CGSize(375, 260));
  s.screen.window()->addSubview(page);
  DesktopDriver desktop;

  desktop.wheel({100, 100}, {0, -1});
  EXPECT_EQ(s.table->contentOffset().y(), 60);
  // The pointer is over the page now, but without a pause the drag begun on the table goes on and
  // takes these 120 points as well.
  desktop.wheel({100, 500}, {0, -2});
  EXPECT_EQ(s.table->contentOffset().y(), 180) << "the gesture stays with the table";
  s.screen.runFor(0.2);
  // After the pause the view is chosen afresh. Two notches ask for 120 points, the page has 60,
  // and the rest is dropped, not handed to the table.
  desktop.wheel({100, 500}, {0, -2});
  EXPECT_EQ(page->scrollView().contentOffset().y(), 60);
  EXPECT_EQ(s.table->contentOffset().y(), 180);
  desktop.wheel({100, 500}, {-1, 0});
  EXPECT_EQ(s.table->contentOffset(), CGPoint(0, 180)) << "no room sideways anywhere";
}

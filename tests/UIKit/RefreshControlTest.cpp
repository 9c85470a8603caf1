#include "DesktopDriver.h"
#include "ScreenDriver.h"
#include "ScrollTestFinger.h"
#include "TestList.h"

#include "UIKit/RefreshFooter.h"
#include "UIKit/RefreshHeader.h"
#include "UIKit/UIScrollView.h"
#include "UIKit/UIWindow.h"

#include <gtest/gtest.h>

namespace {

class RefreshControlTest : public ::testing::Test {
protected:
  void SetUp() override {
    window = std::make_shared<UIWindow>(CGRect(0, 0, 375, 667));
    window->makeKeyAndVisible();
    scroll = std::make_shared<UIScrollView>(CGRect(0, 0, 375, 667));
    window->addSubview(scroll);
  }
  void TearDown() override { UIWindow::resetAll(); }

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<UIScrollView> scroll;
};

}  // namespace

TEST_F(RefreshControlTest, PullingPastTheHeaderAndReleasingRefreshesUntilTheCallerEnds) {
  scroll->setContentSize(CGSize(375, 300));  // shorter than the view: the header makes it pullable
  int refreshes = 0;
  auto header = RefreshHeader::headerWithRefreshingBlock([&] { ++refreshes; });
  header->setAutomaticallyChangeAlpha(true);
  scroll->setRefreshHeader(header);
  EXPECT_EQ(header->frame(), CGRect(0, -54, 375, 54));
  EXPECT_DOUBLE_EQ(header->alpha(), 0);

  ScrollTestFinger f(window);
  f.down(CGPoint(200, 100));
  f.move(CGPoint(200, 154));  // content pulled 27 pt: half the header
  EXPECT_EQ(header->state(), RefreshState::Idle);
  EXPECT_DOUBLE_EQ(header->alpha(), 0.5);
  f.move(CGPoint(200, 250));  // pulled 75 pt
  EXPECT_EQ(header->state(), RefreshState::Pulling);
  EXPECT_EQ(header->accessibilityText(), "松开刷新");
  f.move(CGPoint(200, 180));  // back under the threshold
  EXPECT_EQ(header->state(), RefreshState::Idle);
  f.move(CGPoint(200, 250));
  f.up();
  EXPECT_EQ(header->state(), RefreshState::Refreshing);
  EXPECT_EQ(refreshes, 1);
  EXPECT_DOUBLE_EQ(scroll->contentInset().top, 54);
  RunLoop::main().runFor(1);
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), -54);  // rests with the header showing

  // Pulling again while refreshing does not run the action twice.
  f.drag(CGPoint(200, 100), CGPoint(200, 300));
  RunLoop::main().runFor(1);
  EXPECT_EQ(refreshes, 1);

  header->endRefreshing();
  EXPECT_EQ(header->state(), RefreshState::Idle);
  EXPECT_DOUBLE_EQ(scroll->contentInset().top, 0);
  RunLoop::main().runFor(1);
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), 0);
}

TEST_F(RefreshControlTest, AShortPullDoesNotRefreshAndCodeCanBeginOne) {
  scroll->setContentSize(CGSize(375, 2000));
  int refreshes = 0;
  auto header = RefreshHeader::headerWithRefreshingBlock([&] { ++refreshes; });
  scroll->setRefreshHeader(header);
  ScrollTestFinger(window).drag(CGPoint(200, 100), CGPoint(200, 180));  // pulled 40 pt
  RunLoop::main().runFor(1);
  EXPECT_EQ(refreshes, 0);
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), 0);

  header->beginRefreshing();
  EXPECT_TRUE(header->isRefreshing());
  EXPECT_EQ(refreshes, 1);
  RunLoop::main().runFor(1);
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), -54);

  // Taken off the scroll view, the header gives back the room it took.
  scroll->setRefreshHeader(nullptr);
  EXPECT_DOUBLE_EQ(scroll->contentInset().top, 0);
  EXPECT_EQ(header->superview(), nullptr);
}

TEST_F(RefreshControlTest, ARefreshEndedWhileTheHeaderStillOpensLeavesItClosed) {
  scroll->setContentSize(CGSize(375, 2000));
  std::shared_ptr<RefreshHeader> header;
  // A quick answer: the refresh ends before the header's opening animation has moved the list.
  header = RefreshHeader::headerWithRefreshingBlock([&] { RunLoop::main().post([&] { header->endRefreshing(); }); });
  scroll->setRefreshHeader(header);
  header->beginRefreshing();
  RunLoop::main().runPending();
  EXPECT_FALSE(header->isRefreshing());
  RunLoop::main().runFor(1);
  EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), 0);
  EXPECT_DOUBLE_EQ(scroll->contentInset().top, 0);
}

TEST_F(RefreshControlTest, FooterLoadsMoreAtTheEndUntilThereIsNoMoreData) {
  scroll->setContentSize(CGSize(375, 2000));
  int loads = 0;
  auto footer = RefreshFooter::footerWithRefreshingBlock([&] { ++loads; });
  scroll->setRefreshFooter(footer);
  EXPECT_EQ(footer->frame(), CGRect(0, 2000, 375, 44));
  EXPECT_DOUBLE_EQ(scroll->contentInset().bottom, 44);

  auto scrollToEnd = [&] {
    scroll->setContentOffset(CGPoint(0, 1000));
    ScrollTestFinger f(window);
    f.down(CGPoint(200, 600));
    f.move(CGPoint(200, 200));
    RunLoop::main().runFor(0.5);
    f.up();
    RunLoop::main().runFor(1);
  };
  scroll->setContentOffset(CGPoint(0, 1300));  // the footer only partly in view
  EXPECT_EQ(loads, 0);
  scrollToEnd();
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(footer->state(), RefreshState::Refreshing);
  scrollToEnd();
  EXPECT_EQ(loads, 1);

  // More rows arrived: the footer moves below them.
  footer->endRefreshing();
  scroll->setContentSize(CGSize(375, 3000));
  EXPECT_DOUBLE_EQ(footer->frame().y(), 3000);
  scroll->setContentSize(CGSize(375, 2000));

  footer->endRefreshingWithNoMoreData();
  EXPECT_EQ(footer->accessibilityText(), "没有更多数据了");
  scrollToEnd();
  EXPECT_EQ(loads, 1);
  footer->resetNoMoreData();
  scrollToEnd();
  EXPECT_EQ(loads, 2);

  footer->endRefreshing();
  footer->setHidden(true);
  EXPECT_DOUBLE_EQ(scroll->contentInset().bottom, 0);
  scrollToEnd();
  EXPECT_EQ(loads, 2);
}

TEST_F(RefreshControlTest, FooterOfAShortListLoadsWhenPulledUp) {
  scroll->setContentSize(CGSize(375, 300));
  scroll->setAlwaysBounceVertical(true);
  int loads = 0;
  scroll->setRefreshFooter(RefreshFooter::footerWithRefreshingBlock([&] { ++loads; }));
  EXPECT_EQ(loads, 0);
  ScrollTestFinger(window).drag(CGPoint(200, 400), CGPoint(200, 200));
  EXPECT_EQ(loads, 1);
}

// Five rows in a view of twelve, as a table or a grid, bouncing or not: a drag or the wheel towards the start loads
// nothing, one towards the end loads the next page as it ends, whether or not the rows could move.
TEST(ShortListFooter, LoadsWhenADragOrTheWheelUpEnds) {
  struct Case {
    const char* name;
    ListKind kind;
    bool bounces;
    bool wheel;
  };
  const Case cases[] = {
      {"table, bouncing, finger", ListKind::Table, true, false},
      {"table, not bouncing, finger", ListKind::Table, false, false},
      {"grid, bouncing, finger", ListKind::Grid, true, false},
      {"grid, not bouncing, finger", ListKind::Grid, false, false},
      {"table, bouncing, wheel", ListKind::Table, true, true},
      {"table, not bouncing, wheel", ListKind::Table, false, true},
      {"grid, bouncing, wheel", ListKind::Grid, true, true},
      {"grid, not bouncing, wheel", ListKind::Grid, false, true},
  };
  ScreenDriver screen;
  DesktopDriver desktop;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto list = TestList::make(c.kind, 5, CGRect(0, 0, 375, 600));
    list->view()->setBounces(c.bounces);
    int loads = 0;
    list->view()->setRefreshFooter(RefreshFooter::footerWithRefreshingBlock([&loads] { ++loads; }));
    screen.show(list->view());
    screen.runFor(0);
    const auto pull = [&](bool up) {
      // A notch turned towards the user shows what is below.
      if (c.wheel) desktop.wheel({100, 300}, {0, up ? -3.0 : 3.0});
      else screen.drag(CGPoint(100, up ? 400 : 200), CGPoint(100, up ? 200 : 400));
      screen.runFor(1);
    };
    pull(false);
    EXPECT_EQ(loads, 0);
    pull(true);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(list->view()->contentOffset().y(), 0) << "back at rest";
    list->view()->refreshFooter()->endRefreshingWithNoMoreData();
    pull(true);
    EXPECT_EQ(loads, 1) << "nothing more to load";
    list->view()->removeFromSuperview();
  }
}

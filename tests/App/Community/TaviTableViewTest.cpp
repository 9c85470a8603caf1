// The community table's data cycle and its pull controller, against the content server's sample topics: "t7"
// (more than three pages of twenty posts) and "t8" (none).

#include "Community/Feeds/TaviTableView.h"
#include "Community/Feeds/TaviTableViewController.h"

#include "CommunityScreenFixture.h"
#include "ScreenDriver.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Kits/CommunityActions.h"
#include "UIKit/UINavigationController.h"

#include <gtest/gtest.h>

namespace {

const QString kLongTopic = QStringLiteral("t7");
const QString kEmptyTopic = QStringLiteral("t8");

class TaviTableViewTest : public CommunityScreenFixture {
protected:
  // The base set-up runs first. The page size is then fixed because the tests count rows in whole
  // pages: 20 after the first, 40 after the second.
  void SetUp() override {
    CommunityScreenFixture::SetUp();
    server().community()->setPageSize(CommunityStore::kDefaultPageSize);
    // Starts 60 points above the screen and ends at its 480-point mark, since -60 + 540 = 480.
    table_ = TaviTableView::create(CGRect(0, -60, 320, 540));
    screen_.show(table_);
  }

  static std::shared_ptr<CommunityListRequest> topic(const QString& id) {
    return CommunityListRequest::topicFeeds(id, 20, 0, true);
  }
  // Runs the main loop until the table reports its load as finished. Repeated use in one test
  // relies on a new load clearing that flag as it starts; otherwise the wait would end on the
  // previous answer.
  bool waitForAnswer() { return RunLoop::main().runUntil([&] { return table_->isLoadFinish(); }); }
  // Leaves the kit a stored first page of the topic.
  static void storeFirstPage(const QString& id) {
    // The answer arrives through the run loop, so the helper waits for it; returning earlier would
    // leave the store without its page.
    bool answered = false;
    topic(id)->fetchFirstPage([&](const CommunityList&, bool, const NSError&) { answered = true; });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return answered; }));
  }

  ScreenDriver screen_;
  std::shared_ptr<TaviTableView> table_;
};

// Waits a full second so that a late block would still be caught. Without a request the table
// neither spins nor claims to be empty.
TEST_F(TaviTableViewTest, WithoutARequestNothingLoadsAndNoBlockRuns) {
  bool called = false;
  table_->loadAllData([&](const CommunityList&, const NSError&) { called = true; },
                      [&](const CommunityList&, bool, const NSError&) { called = true; });
  RunLoop::main().runFor(1);
  EXPECT_FALSE(table_->indicatorView()->isAnimating());
  EXPECT_TRUE(table_->noDataTipLabel()->isHidden());
  EXPECT_FALSE(called);
  EXPECT_EQ(table_->numberOfRowsInSection(*table_, 0), 0);
}

// The server block runs before the first page reaches the rows: what it sees is the state the stored results
// left.
TEST_F(TaviTableViewTest, StoredResultsShowBeforeTheFirstPageWhichThenReplacesThem) {
  struct Case {
    const char* name;
    bool stored;
  };
  // The case without stored results has to come first, because nothing in the loop removes the
  // page that the other case stores.
  for (const Case& c : {Case{"nothing stored", false}, Case{"a stored page", true}}) {
    SCOPED_TRACE(c.name);
    if (c.stored) storeFirstPage(kLongTopic);
    // Drops the rows of the previous case, so that the rows counted at the server's answer can
    // only come from the store.
    table_->clearAllData();
    table_->setFetchRequest(topic(kLongTopic));
    std::vector<std::string> order;
    // Starts at -1 so that a block that never ran cannot pass for one that saw no rows.
    qsizetype rowsAtServerAnswer = -1;
    bool spinningAtServerAnswer = false;
    table_->loadAllData([&](const CommunityList& list, const NSError&) { order.push_back("stored"); },
                        [&](const CommunityList&, bool, const NSError&) {
                          order.push_back("server");
                          rowsAtServerAnswer = table_->dataArray().size();
                          spinningAtServerAnswer = table_->indicatorView()->isAnimating();
                        });
    ASSERT_TRUE(waitForAnswer());
    // The stored block runs even when nothing is stored, and before the server block in both
    // cases.
    EXPECT_EQ(order, (std::vector<std::string>{"stored", "server"}));
    EXPECT_EQ(rowsAtServerAnswer, c.stored ? 20 : 0);
    EXPECT_EQ(spinningAtServerAnswer, !c.stored) << "the spinner turns only while no rows show";
    // Still 20 with a stored page, not 40: the server's page replaces the stored rows and is not
    // added to them.
    EXPECT_EQ(table_->dataArray().size(), 20);
    EXPECT_TRUE(table_->haveNextPage());
    EXPECT_FALSE(table_->indicatorView()->isAnimating());
    EXPECT_TRUE(table_->noDataTipLabel()->isHidden());
  }
}

// Goes through a good page, a failed one and an empty one on the same table. Only the successful
// empty answer clears the rows and shows the label.
TEST_F(TaviTableViewTest, AFailedFirstPageKeepsTheRowsAndAnEmptyOneShowsTheLabel) {
  table_->setFetchRequest(topic(kLongTopic));
  table_->refreshNewDataFromServer({});
  ASSERT_TRUE(waitForAnswer());
  ASSERT_EQ(table_->dataArray().size(), 20);

  // The forced code stays in force for this path until clearForcedCodes, so it has to be cleared
  // before the empty topic is asked for.
  server().community()->setForcedCode(QStringLiteral("/topic/feeds"), 50001);
  NSError seen;
  table_->refreshNewDataFromServer([&](const CommunityList&, bool, const NSError& error) { seen = error; });
  ASSERT_TRUE(waitForAnswer());
  EXPECT_EQ(seen.code(), 50001);
  EXPECT_EQ(table_->dataArray().size(), 20) << "an error keeps the rows";
  EXPECT_TRUE(table_->noDataTipLabel()->isHidden());
  EXPECT_TRUE(table_->isLoadFinish()) << "a failed answer ends the load too";

  server().community()->clearForcedCodes();
  table_->setFetchRequest(topic(kEmptyTopic));
  table_->refreshNewDataFromServer({});
  ASSERT_TRUE(waitForAnswer());
  EXPECT_TRUE(table_->dataArray().isEmpty());
  EXPECT_FALSE(table_->noDataTipLabel()->isHidden());
  EXPECT_EQ(table_->noDataTipLabel()->text(), QStringLiteral("暂时没有数据咯"));
  EXPECT_FALSE(table_->refreshController()->footView()->isHidden()) << "the rows were there before the answer";
}

// Two good pages give 20 + 20 = 40 rows. The forced error then ends the load but neither adds rows
// nor removes the ones already there.
TEST_F(TaviTableViewTest, NextPagesAppendAndAFailedOneChangesNothing) {
  table_->setFetchRequest(topic(kLongTopic));
  table_->refreshNewDataFromServer({});
  ASSERT_TRUE(waitForAnswer());
  table_->loadNextPageDataFromServer({});
  ASSERT_TRUE(waitForAnswer());
  EXPECT_EQ(table_->dataArray().size(), 40);

  server().community()->setForcedCode(QStringLiteral("/topic/feeds"), 50001);
  table_->loadNextPageDataFromServer({});
  ASSERT_TRUE(waitForAnswer());
  EXPECT_EQ(table_->dataArray().size(), 40);
}

TEST_F(TaviTableViewTest, APullBeforeAnyAnswerOrWithoutARequestEndsAtOnce) {
  for (bool withRequest : {false, true}) {
    SCOPED_TRACE(withRequest ? "with a request, no answer yet" : "without a request");
    table_->setFetchRequest(withRequest ? topic(kLongTopic) : nullptr);
    bool finished = false;
    // No run loop turn separates this call from the check, so the completion has to run before
    // refreshData returns; otherwise the pull header would wait for an answer that nobody asked
    // for.
    table_->refreshData(*table_->refreshController(), [&](const NSError&) { finished = true; });
    EXPECT_TRUE(finished);
    EXPECT_FALSE(table_->isLoadFinish()) << "nothing was asked for";
  }
}

TEST_F(TaviTableViewTest, TheCommunityClosingEmptiesTheRows) {
  table_->setFetchRequest(topic(kLongTopic));
  table_->refreshNewDataFromServer({});
  ASSERT_TRUE(waitForAnswer());
  // The rows are checked straight after posting, so the table must empty them while the
  // notification is being delivered, not on a later turn.
  NotificationCenter::defaultCenter().postNotificationName(CommunityActions::kTaviCommunityInvalidErrorNotification);
  EXPECT_TRUE(table_->dataArray().isEmpty());
}

// The pull controller, driven as the table's scrolling drives it.
class TaviRefreshViewTest : public TaviTableViewTest {
protected:
  // The table tells its controller of the scroll, as for a finger.
  void pullTo(double offsetY) { table_->setContentOffset(CGPoint(0, offsetY)); }
  // Plays the finger leaving the table. The offset must have been set with pullTo first, as it
  // decides whether this starts a refresh, a load-more or nothing.
  void release() { table_->refreshController()->refreshScrollViewDidEndDragging(*table_, table_->haveNextPage()); }
  TaviLoadStatusView& head() { return *table_->refreshController()->headView(); }
  TaviLoadStatusView& foot() { return *table_->refreshController()->footView(); }
};

// The threshold is bracketed from both sides, with 60 points doing nothing and 66 refreshing. The
// last case shows that the position at release counts, not the furthest point reached.
TEST_F(TaviRefreshViewTest, OnlyAPullPast65PointsRefreshes) {
  table_->setFetchRequest(topic(kLongTopic));
  table_->refreshNewDataFromServer({});
  ASSERT_TRUE(waitForAnswer());
  struct Case {
    const char* name;
    // Offsets applied one after another before the release; negative values pull the table down.
    std::vector<double> pulls;
    const char* text;
    bool refreshes;
  };
  const Case cases[] = {
      {"60 points", {-60}, "下拉刷新", false},
      {"66 points", {-66}, "松手即可刷新", true},
      {"past 65 and back to 40", {-70, -40}, "下拉刷新", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (double pull : c.pulls) pullTo(pull);
    // Read before the release, because a release that starts a refresh changes the header's state.
    EXPECT_EQ(head().statusLable()->text(), QString::fromUtf8(c.text));
    release();
    EXPECT_EQ(head().loadStatus() == TaviLoadStatusView::kLoading, c.refreshes);
    EXPECT_EQ(table_->isLoadFinish(), !c.refreshes) << "a refresh asks the server";
    if (c.refreshes) {
      ASSERT_TRUE(waitForAnswer());
      // After the answer the header still has to show its finished text and the table to slide
      // back to its starting position; the extra second covers both.
      RunLoop::main().runFor(1);
      EXPECT_EQ(head().statusLable()->text(), QStringLiteral("刷新完成"));
      EXPECT_DOUBLE_EQ(table_->frame().y(), table_->refreshController()->startLocation());
    }
    // Back to rest, so the next case does not begin from this one's offset.
    pullTo(0);
  }
}

// Tries both orders: a load-more pull during a refresh, then a refresh pull during a load-more.
// Each first action is asserted to be running, since otherwise the refusal of the second would
// prove nothing.
TEST_F(TaviRefreshViewTest, ARefreshAndALoadMoreNeverRunTogether) {
  table_->setFetchRequest(topic(kLongTopic));
  table_->refreshNewDataFromServer({});
  ASSERT_TRUE(waitForAnswer());
  pullTo(-70);
  release();
  ASSERT_EQ(head().loadStatus(), TaviLoadStatusView::kLoading);
  // The largest resting offset is content height minus visible height, so this is 60 points past
  // the bottom edge.
  pullTo(table_->contentSize().height() - table_->bounds().height() + 60);
  release();
  EXPECT_NE(foot().loadStatus(), TaviLoadStatusView::kLoading) << "no load-more during a refresh";
  ASSERT_TRUE(waitForAnswer());
  RunLoop::main().runFor(1);

  // The offset is worked out again because the refresh has replaced the content in the meantime.
  pullTo(table_->contentSize().height() - table_->bounds().height() + 60);
  release();
  ASSERT_EQ(foot().loadStatus(), TaviLoadStatusView::kLoading);
  pullTo(-70);
  release();
  EXPECT_NE(head().loadStatus(), TaviLoadStatusView::kLoading) << "no refresh during a load-more";
  ASSERT_TRUE(waitForAnswer());
  // 20 rows from the refresh plus 20 from the one load-more; a refused pull that had still loaded
  // a page would show up here.
  EXPECT_EQ(table_->dataArray().size(), 40);
}

// The empty topic has no next page, so a release alone is enough to make the footer explain
// itself.
TEST_F(TaviRefreshViewTest, TheFooterSaysWhyNoPageFollows) {
  table_->setFetchRequest(topic(kEmptyTopic));
  table_->refreshNewDataFromServer({});
  ASSERT_TRUE(waitForAnswer());
  ASSERT_FALSE(table_->haveNextPage());
  struct Case {
    const char* name;
    bool loggedIn;
    const char* text;
  };
  // The logged-out case comes first because the login lasts for the rest of the test.
  for (const Case& c : {Case{"logged out", false, "请登录，查看下一页"}, Case{"logged in", true, "已经是最后一页了"}}) {
    SCOPED_TRACE(c.name);
    if (c.loggedIn) communityLogin();
    release();
    EXPECT_EQ(foot().statusLable()->text(), QString::fromUtf8(c.text));
  }
}

// The 75 seconds separate the two times: a header made at 10:00:00 and first pulled at 10:01:15
// must show 10:00:00.
TEST_F(TaviRefreshViewTest, TheFirstPullShowsWhenTheHeaderWasMade) {
  const QString made = RunLoop::main().currentDate().toString(QStringLiteral("HH:mm:ss"));
  RunLoop::main().runFor(75);
  pullTo(-30);
  EXPECT_EQ(head().dateLable()->text(), QStringLiteral("上次下拉刷新时间：%1").arg(made));
}

// The table screen keeps the rows itself: the table's own list stays empty.
TEST_F(TaviTableViewTest, TheTableScreenKeepsTheAnswersAndTheTableShowsItsState) {
  auto screen = std::make_shared<TaviTableViewController>();
  screen->setFetchRequest(topic(kLongTopic));
  screen_.show(std::make_shared<UINavigationController>(screen));
  screen_.runFor(0.5);
  auto table = screen->tableView();
  // The table begins kPullRoom above the view and is taller by the same amount, so its bottom edge
  // still meets the bottom of the view.
  EXPECT_DOUBLE_EQ(table->frame().y(), -TaviTableViewController::kPullRoom);
  EXPECT_DOUBLE_EQ(table->frame().height(), screen->view()->bounds().height() + TaviTableViewController::kPullRoom);
  RunLoop::main().runFor(1);
  // The lower edge of the pull header, converted into the screen's coordinates; zero or less means
  // that no part of it shows at rest.
  const CGPoint headerBottom = table->convertPointToView(CGPoint(0, TaviTableView::kHeaderHeight), screen->view().get());
  EXPECT_LE(headerBottom.y(), 0) << "at rest the pull header stays above the screen";
  EXPECT_FALSE(table->isLoadFinish()) << "the screen starts no loading";

  // The screen loads nothing by itself, so the test starts both loads on the table and waits for
  // each before asking for the next.
  table->refreshNewDataFromServer({});
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return table->isLoadFinish(); }));
  table->loadNextPageDataFromServer({});
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return table->isLoadFinish(); }));
  EXPECT_EQ(screen->dataArray().size(), 40);
  EXPECT_TRUE(table->dataArray().isEmpty());
  // The row count follows the screen's list, although the table's own list is empty.
  EXPECT_EQ(table->numberOfRowsInSection(0), 40);

  server().community()->setForcedCode(QStringLiteral("/topic/feeds"), 50001);
  table->loadNextPageDataFromServer({});
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return table->isLoadFinish(); }));
  EXPECT_EQ(screen->dataArray().size(), 40) << "a failed page changes nothing";

  server().community()->clearForcedCodes();
  table->setFetchRequest(topic(kEmptyTopic));
  table->refreshNewDataFromServer({});
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return table->isLoadFinish(); }));
  EXPECT_TRUE(screen->dataArray().isEmpty());
  EXPECT_FALSE(table->noDataTipLabel()->isHidden());
  // In the earlier test the footer stayed visible after an empty answer because the table had held
  // rows of its own. Here its own list was empty all along, so the footer is hidden.
  EXPECT_TRUE(table->refreshController()->footView()->isHidden());
}

}  // namespace

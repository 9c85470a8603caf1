/*
 * Drives the collection screen from the tab that pushes it, logged out over the local table and
 * logged in against the development server. A test sets up rows or server answers, opens the
 * screen, acts on it, and then compares its rows, page number and totals with what the server was
 * asked. Requests run over a real socket, so a test waits for the request to be counted and for
 * its answer to be handled before it checks. The login session, database and shared article record
 * are singletons that the tests set directly.
 */
#include "MineFixture.h"

#include "DesktopDriver.h"
#include "DevServerReply.h"
#include "HeldAnswer.h"
#include "TestEnvironment.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Mine/VLMyCollectionDeleteView.h"
#include "Mine/VLMyCollectionSecondTypeSelectView.h"
#include "Mine/VLMyCollectionViewController.h"
#include "Mine/VLZMyViewController.h"
#include "Other/VLAllTypeInfoModel.h"
#include "Other/VLDataBase.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLMyCollectionDataModel.h"
#include "Other/VLWebviewInfoModel.h"
#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITableView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// The path by which delete requests are counted and their answer replaced.
const QString kDeletePath = QStringLiteral("/vorlaversion1/version1_3/user/delCollect");

class VLMyCollectionViewControllerTest : public MineFixture {
protected:
  void SetUp() override {
    MineFixture::SetUp();
    VLLoginSingle::newinstance()->userAllTypeArray = VLAllTypeInfoModel::newinstance()->allTypeArray;
  }
  void TearDown() override {
    VLDataBase::shareInstance()->closeDb();
    MineFixture::TearDown();
  }

  // Pushes the screen and returns it, or null with a failed expectation when something else is on
  // top, which is why callers assert the result. With rows above 0 it also waits until the list
  // has exactly that many; the outcome of that wait is not reported, so the caller's own checks
  // show a list that stayed short. With 0 it does not wait, which suits local rows.
  std::shared_ptr<VLMyCollectionViewController> open(qsizetype rows = 0) {
    tab_->pushCollection();
    driver_.runFor(1);
    auto screen = std::dynamic_pointer_cast<VLMyCollectionViewController>(top());
    EXPECT_TRUE(screen);
    if (screen && rows) RunLoop::main().runUntil([&] { return screen->dataSourceArray().size() == rows; }, 5);
    return screen;
  }

  // Requests go to a real socket: the loop waits for their answers, then lets the screen take them.
  void waitForAnswers() {
    RunLoop::main().runUntil([] { return RunLoop::main().externalWork() == 0; }, 5);
    driver_.runFor(0.3);
  }

  // The rows are positions in the list as it stands now, not page ids, so a second call after a
  // delete counts from the shortened list. An empty list just enters edit mode.
  void mark(VLMyCollectionViewController& screen, std::initializer_list<qint64> rows) {
    if (!screen.isDelete()) screen.beginDelete();
    driver_.runFor(0.5);
    for (qint64 row : rows) screen.didSelectRowAtIndexPath(*screen.tableView(), NSIndexPath(0, row));
  }
};

}  // namespace

TEST_F(VLMyCollectionViewControllerTest, LoggedOutTheLocalRowsAreGroupedByCategoryNewestFirst) {
  collectLocally(1, 10);
  collectLocally(2, 11);
  collectLocally(3, 10);
  collectLocally(4, 99);  // a category the tree does not hold
  auto screen = open();
  ASSERT_TRUE(screen);
  EXPECT_EQ(pageIds(screen->dataSourceArray()), (QList<qint64>{4, 3, 2, 1}));
  EXPECT_EQ(screen->categoryLabels(), (QStringList{QStringLiteral("法学"), QStringLiteral("外语学")}));
  ASSERT_EQ(screen->typeStructArray().size(), 2);
  // Page 4 is missing here: its type 99 is in no category, so it shows in the full list and in the
  // total of 4 alone.
  EXPECT_EQ(pageIds(screen->typeStructArray()[0].rows), (QList<qint64>{3, 1}));
  EXPECT_EQ(screen->selectView()->btnLabel()->text(), QStringLiteral("全 部  4"));
  // The category list has to be opened before its entries, titled with their counts, can be found
  // on screen.
  screen->beginSelect();
  driver_.runFor(1);
  EXPECT_NE(driver_.findByText(QStringLiteral("法学(2)")), nullptr);
  driver_.saveScreenshot(QStringLiteral("mine-collections-logged-out.png"));

  screen->chooseCategory(0);
  EXPECT_EQ(pageIds(screen->dataSourceArray()), (QList<qint64>{3, 1}));
  screen->showAll();
  EXPECT_EQ(screen->dataSourceArray().size(), 4);
}

TEST_F(VLMyCollectionViewControllerTest, LoggedOutThreeRowsAreDeletedInOneGo) {
  for (qint64 page : {1, 2, 3, 4}) collectLocally(page, 10);
  // 112 has no row in the local table. It must outlive the delete, which takes out the ids of the
  // deleted rows and leaves the rest in order.
  VLLoginSingle::newinstance()->userCollect = QStringLiteral("1,2,3,4,112,");
  auto screen = open();
  ASSERT_TRUE(screen);
  // Newest first, positions 0, 1 and 2 are pages 4, 3 and 2, so page 1 is left. With three of four
  // rows marked, the button still offers to select all.
  mark(*screen, {0, 1, 2});
  EXPECT_EQ(screen->deleteView()->allDeteleButton()->currentTitle(), VLMyCollectionDeleteView::kSelectAll);
  driver_.saveScreenshot(QStringLiteral("mine-collections-edit.png"));
  screen->deleteCollect();
  driver_.runFor(1);
  EXPECT_EQ(pageIds(VLMyCollectionLocalSource::readCollection()), QList<qint64>{1});
  EXPECT_EQ(pageIds(screen->dataSourceArray()), QList<qint64>{1});
  EXPECT_EQ(VLLoginSingle::newinstance()->userCollect, QStringLiteral("1,112,"));
  EXPECT_TRUE(screen->isDelete()) << "edit mode stays on";
  // A mark left behind would put the remaining row into the next delete.
  for (const auto& item : screen->myCollectionItems()) EXPECT_FALSE(item.isChecked);
}

TEST_F(VLMyCollectionViewControllerTest, LoggedInTheServerPagesUntilItsLastPage) {
  logIn(301, QStringLiteral("小薇"));
  auto screen = open(5);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->allcount(), 12);
  EXPECT_EQ(screen->selectView()->btnLabel()->text(), QStringLiteral("全 部  12"));
  EXPECT_FALSE(screen->categoryLabels().isEmpty());
  driver_.saveScreenshot(QStringLiteral("mine-collections-logged-in.png"));
  // Opening gave 5 rows; the loads bring 5 more, then 2, then none. In the third round the size is
  // already 12 and the first wait ends at once, so the wait for outstanding work is what gives a
  // wrongly added page time to show.
  for (int expected : {10, 12, 12}) {
    screen->loadMoreTypeData();
    RunLoop::main().runUntil([&] { return screen->dataSourceArray().size() == expected; }, 5);
    ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut());
    EXPECT_EQ(screen->dataSourceArray().size(), expected);
  }
  // Opening took page 1 and the two loads that added rows took pages 2 and 3, so the next page is
  // 4. The third load must not move it to 5.
  EXPECT_EQ(screen->pageNumber(), 4) << "a last page leaves the page number";
}

// Five rows of 85 points fill less than the table, which does not bounce: a drag up on them, or the wheel turned
// towards their end, loads the next page as it ends, as it does on a list longer than the table.
TEST_F(VLMyCollectionViewControllerTest, LoggedInADragUpOrTheWheelOnTheFirstFiveRowsLoadsTheNext) {
  logIn(301, QStringLiteral("小薇"));
  // Both gestures run on a freshly pushed screen: backToTab at the end of a round lets the next
  // one open with five rows again.
  for (const bool wheel : {false, true}) {
    SCOPED_TRACE(wheel ? "wheel" : "drag");
    auto screen = open(5);
    ASSERT_TRUE(screen);
    auto table = screen->tableView();
    // The case needs a list shorter than its table; with taller rows the gesture would be ordinary
    // scrolling and prove nothing here.
    ASSERT_LT(5 * table->rowHeight(), table->bounds().height());
    // Converted to a null view, which gives window coordinates, the ones the gestures are aimed
    // with.
    const CGPoint middle = table->convertRectToView(table->bounds(), nullptr).center();
    if (wheel) {
      DesktopDriver desktop;
      desktop.wheel(middle, {0, -2});
      driver_.runFor(0.2);
    } else {
      // The finger goes from 100 points below the middle to 100 above it, 200 points upwards.
      driver_.drag(middle + CGPoint(0, 100), middle - CGPoint(0, 100));
    }
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return screen->dataSourceArray().size() == 10; }, 5));
    EXPECT_EQ(screen->pageNumber(), 3);
    backToTab();
  }
}

// A logged-in user's category filter: its own first page, the next pages until the last, and a refresh that
// starts again from its first page (with the counts of every category).
TEST_F(VLMyCollectionViewControllerTest, LoggedInACategoryPagesOnItsOwnAndARefreshStartsFromItsFirstPage) {
  // The collect id is the page id plus 9000, so page 501 has 9501 and the two ids cannot be
  // mistaken for each other.
  const auto row = [](qint64 page) {
    return QJsonObject{
        {"pageId", page},         {"collectId", 9000 + page}, {"pageTitle", QStringLiteral("文章%1").arg(page)},
        {"date", "08:00  03-02"}, {"thirdTypeName", "法学"},  {"secondType", 10}};
  };
  const QString list = DevServer::longBasePath() + "/user/getCollectList/303/1";
  // Ends in a slash so that the page number can be appended: page 2 of category 10 for user 303 is
  // ".../303/10/2".
  const QString category = DevServer::longBasePath() + "/user/getSecondTypeCollectList/303/10/";
  // secondTypeList holds an object from category id to its count, here 3 for category 10. The list
  // itself has two rows and is not the last page.
  server().setOverride(list, DevServerReply::json(QJsonObject{{"isLast", 0},
                                                              {"count", 3},
                                                              {"collectList", QJsonArray{row(501), row(502)}},
                                                              {"secondTypeList", QJsonArray{QJsonObject{{"10", 3}}}}}));
  server().setOverride(category + "1", DevServerReply::json(QJsonObject{
                                           {"isLast", 0}, {"secondCollectList", QJsonArray{row(501), row(502)}}}));
  server().setOverride(category + "2",
                       DevServerReply::json(QJsonObject{{"isLast", 0}, {"secondCollectList", QJsonArray{row(503)}}}));
  // The last page is empty, so loading it must leave both the rows and the page number as they
  // were.
  server().setOverride(category + "3",
                       DevServerReply::json(QJsonObject{{"isLast", 1}, {"secondCollectList", QJsonArray{}}}));
  logIn(303, QStringLiteral("小薇"));
  auto screen = open(2);
  ASSERT_TRUE(screen);
  ASSERT_EQ(screen->categoryLabels().size(), 1);

  screen->chooseCategory(0);
  // The request is waited for before its answer: until it has gone out there may be no outside
  // work, and waitForAnswers would return at once.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server().requestCount(category + "1") == 1; }, 5));
  waitForAnswers();
  EXPECT_EQ(pageIds(screen->dataSourceArray()), (QList<qint64>{501, 502}));
  EXPECT_EQ(screen->pageNumber(), 2);

  const struct {
    const char* page;
    QList<qint64> rows;
    // The page number expected after the step. Page 2 brings row 503 and moves it to 3; page 3 is
    // the last and leaves it at 3.
    qint64 next;
  } more[] = {{"2", {501, 502, 503}, 3}, {"3", {501, 502, 503}, 3}};
  for (const auto& step : more) {
    SCOPED_TRACE(step.page);
    screen->loadMoreTypeData();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return server().requestCount(category + step.page) == 1; }, 5));
    waitForAnswers();
    EXPECT_EQ(pageIds(screen->dataSourceArray()), step.rows);
    EXPECT_EQ(screen->pageNumber(), step.next);
  }

  // Taken before the refresh because opening the screen has already asked for this list; the check
  // at the end is for one request more.
  const int listed = server().requestCount(list);
  screen->refreshCollect();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server().requestCount(category + "1") == 2; }, 5));
  waitForAnswers();
  // Row 503 came with page 2 and must go: the refresh replaces the rows instead of adding to them,
  // and the page number falls from 3 back to 2.
  EXPECT_EQ(pageIds(screen->dataSourceArray()), (QList<qint64>{501, 502}));
  EXPECT_EQ(screen->pageNumber(), 2);
  EXPECT_EQ(server().requestCount(list), listed + 1) << "the category counts come again too";
}

// A refresh of one category answered after the user picked another changes nothing: the rows and the paging are
// the picked category's, and its next load asks for its page 2.
TEST_F(VLMyCollectionViewControllerTest, LoggedInARefreshAnsweredAfterAnotherCategoryWasPickedIsDropped) {
  const auto row = [](qint64 page, qint64 secondType) {
    return QJsonObject{{"pageId", page},         {"collectId", 9000 + page}, {"pageTitle", QStringLiteral("文章%1").arg(page)},
                       {"date", "08:00  03-02"}, {"thirdTypeName", "法学"},  {"secondType", secondType}};
  };
  // isLast stays 0, so a category's first page leaves its second one to be asked for.
  const auto page = [](const QJsonArray& rows) { return QJsonObject{{"isLast", 0}, {"secondCollectList", rows}}; };
  // The first arg() fills in the category and the second the page: arg(11).arg(2) gives
  // ".../303/11/2".
  const QString category = DevServer::longBasePath() + "/user/getSecondTypeCollectList/303/%1/%2";
  server().setOverride(DevServer::longBasePath() + "/user/getCollectList/303/1",
                       DevServerReply::json(QJsonObject{{"isLast", 0},
                                                        {"count", 2},
                                                        {"collectList", QJsonArray{row(501, 10), row(601, 11)}},
                                                        {"secondTypeList", QJsonArray{QJsonObject{{"10", 1}, {"11", 1}}}}}));
  server().setOverride(category.arg(10).arg(1), DevServerReply::json(page({row(501, 10)})));
  server().setOverride(category.arg(11).arg(1), DevServerReply::json(page({row(601, 11)})));
  server().setOverride(category.arg(11).arg(2), DevServerReply::json(QJsonObject{{"isLast", 1}}));
  logIn(303, QStringLiteral("小薇"));
  auto screen = open(2);
  ASSERT_TRUE(screen);
  ASSERT_EQ(screen->categoryLabels().size(), 2);
  screen->chooseCategory(0);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server().requestCount(category.arg(10).arg(1)) == 1; }, 5));
  waitForAnswers();

  // The refresh of the first category is answered once the second category has asked for its page.
  HeldAnswer late(server(), "*", category.arg(10).arg(1), DevServerReply::json(page({row(501, 10), row(502, 10)})));
  // The held answer also carries row 502, which no other answer has, so a list that wrongly took
  // it would differ from the one before.
  screen->refreshCollect();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return late.arrived(); }, 5));
  screen->chooseCategory(1);
  // Two pieces of outside work are the held refresh and the new category's request. Releasing
  // before both are out would not test an answer that arrives after the change.
  ASSERT_TRUE(RunLoop::main().runUntil([] { return RunLoop::main().externalWork() >= 2; }, 5));
  late.release();
  // The first request came from choosing the category, the second from the refresh. Once it is
  // counted, waitForAnswers gives the screen the chance to take the late answer.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server().requestCount(category.arg(10).arg(1)) == 2; }, 5));
  waitForAnswers();
  EXPECT_EQ(pageIds(screen->dataSourceArray()), QList<qint64>{601});
  // The second category's first page moved this to 2. Had the dropped answer counted as a page
  // too, the next load would ask for page 3, which the last check rules out.
  EXPECT_EQ(screen->pageNumber(), 2);
  screen->loadMoreTypeData();
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return server().requestCount(category.arg(11).arg(2)) == 1; }, 5));
  EXPECT_EQ(server().requestCount(category.arg(11).arg(3)), 0);
}

// A server whose next page is the page before once more ends the paging there: nothing is added twice and no
// further page is asked for.
TEST_F(VLMyCollectionViewControllerTest, LoggedInAPageThatRepeatsTheOneBeforeEndsThePaging) {
  QJsonArray rows;
  // Pages 1 and 2 get these same rows with isLast 0, so the repetition is the sole sign that
  // paging is over.
  for (qint64 page : {501, 502}) rows.append(QJsonObject{{"pageId", page}, {"collectId", 9000 + page}, {"secondType", 10}});
  const QString list = DevServer::longBasePath() + "/user/getCollectList/303/%1";
  for (int page : {1, 2}) {
    server().setOverride(list.arg(page), DevServerReply::json(QJsonObject{
                                             {"isLast", 0}, {"count", 2}, {"collectList", rows}, {"secondTypeList", QJsonArray{}}}));
  }
  logIn(303, QStringLiteral("小薇"));
  auto screen = open(2);
  ASSERT_TRUE(screen);
  screen->loadMoreTypeData();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server().requestCount(list.arg(2)) == 1; }, 5));
  waitForAnswers();
  // If paging were still on, this load would ask for page 2 again or for page 3. No request is
  // expected, so there is none to wait for, and the counts below stay at 1 and 0.
  screen->loadMoreTypeData();
  waitForAnswers();
  EXPECT_EQ(pageIds(screen->dataSourceArray()), (QList<qint64>{501, 502}));
  EXPECT_EQ(server().requestCount(list.arg(2)), 1);
  EXPECT_EQ(server().requestCount(list.arg(3)), 0);
}

TEST_F(VLMyCollectionViewControllerTest, LoggedInADeleteLeavesTheCollectedListOnlyWhenTheServerAccepts) {
  logIn(302, QStringLiteral("小薇"));
  auto session = VLLoginSingle::newinstance();
  session->userCollect = QStringLiteral("112,111,110,");
  auto screen = open(5);
  ASSERT_TRUE(screen);

  // Enters edit mode without marking a row.
  mark(*screen, {});
  screen->deleteCollect();
  driver_.runFor(1);
  EXPECT_EQ(server().requestCount(kDeletePath), 0) << "nothing marked sends nothing";

  // A delResult of 0 is the server's refusal.
  server().setOverride(kDeletePath, DevServerReply::json(QJsonObject{{"delResult", 0}}));
  // Position 2 is page 110. Its row leaves the list although the server refuses, while its id
  // stays in the session's collected ids.
  mark(*screen, {2});
  screen->deleteCollect();
  RunLoop::main().runUntil([&] { return server().requestCount(kDeletePath) == 1; }, 5);
  ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut()) << "the refusal handled";
  EXPECT_EQ(session->userCollect, QStringLiteral("112,111,110,")) << "a refused delete keeps the ids";
  EXPECT_EQ(pageIds(screen->dataSourceArray()), (QList<qint64>{112, 111, 109, 108}));

  // Brings back the development server's own answer, which accepts the delete. The requests
  // recorded so far are kept, as the count of two below shows.
  server().clearOverrides();
  mark(*screen, {0, 1});
  screen->deleteCollect();
  // The total changes once the accepted answer is handled, so it is the sign to wait for before
  // reading the session.
  RunLoop::main().runUntil([&] { return screen->allcount() == 10; }, 5);
  const auto requests = server().requests(kDeletePath);
  ASSERT_EQ(requests.size(), 2);
  // The request names collect ids, not page ids, joined by commas in row order: pages 112 and 111
  // go as 9112 and 9111.
  EXPECT_EQ(requests.back().json().toObject().value("deleteList").toString(), QStringLiteral("9112,9111"));
  // 110 is still there from the refused delete, though its row is gone; the accepted one took out
  // just 112 and 111.
  EXPECT_EQ(session->userCollect, QStringLiteral("110,"));
  EXPECT_EQ(screen->allcount(), 10);
}

TEST_F(VLMyCollectionViewControllerTest, AnArticleUncollectedOnItsPageLosesItsRowHere) {
  logIn(303, QStringLiteral("小薇"));
  auto screen = open(5);
  ASSERT_TRUE(screen);
  // Copied now, because position 1 names another row once this one is removed.
  const auto opened = screen->dataSourceArray()[1];
  const auto uncollect = [](qint64 pageId) {
    NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("REFRESH_COLLECT"), nullptr,
                                                             {{QStringLiteral("pageId"), pageId}});
  };
  // As opening row 1 leaves it, then the article page un-collects another article: nothing goes, even when the
  // shared article record names the opened one.
  screen->CancelCollect(1);
  VLWebviewInfoModel::newinstance()->pageId = opened->pageId.toInteger();
  uncollect(999);
  EXPECT_EQ(screen->dataSourceArray().size(), 5);
  screen->CancelCollect(1);
  // The roles are swapped: the shared record names another article and the notification the opened
  // one. The row goes, so the id in the notification is what decides.
  VLWebviewInfoModel::newinstance()->pageId = 999;
  uncollect(opened->pageId.toInteger());
  ASSERT_EQ(screen->dataSourceArray().size(), 4);
  EXPECT_FALSE(screen->dataSourceArray().contains(opened));
  // The items that carry the edit marks must shrink with the rows, or a mark would belong to the
  // wrong row.
  EXPECT_EQ(screen->myCollectionItems().size(), 4);
}

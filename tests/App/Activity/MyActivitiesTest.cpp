/*
 * Checks the page of joined activities against a local server whose answer each case overrides:
 * the totals, the row texts, repeated reloads and a failed load. The override has to be in place
 * before showPage(), because showing the page sends the first request. That helper returns only
 * after the request has been counted and its answer handled, so the checks see a settled page.
 */
#include "ActivitySession.h"
#include "Activity/VLVorlaAddMyIntegralTableViewCell.h"
#include "Activity/VLVorlaAddMyIntegralView.h"
#include "Activity/VLVorlaAddMyIntegralViewController.h"

#include "DevServerFixture.h"
#include "DevServerReply.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Other/VLLoginSingle.h"
#include "ScreenDriver.h"
#include "TestEnvironment.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITableView.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

// The path ends in the id that SetUp() logs in with. The two must stay equal, or the request
// counts would watch a path the page does not ask for.
const QString kMinePath = DevServer::shortBasePath() + "/activity/myActivity/8001";

class MyActivitiesTest : public DevServerFixture {
protected:
  void SetUp() override {
    Settings::setValue(QStringLiteral("serverRoot"), rootUrl());
    logInActivityUser(8001);
  }

  std::shared_ptr<VLVorlaAddMyIntegralViewController> showPage() {
    auto page = std::make_shared<VLVorlaAddMyIntegralViewController>();
    driver_.show(std::make_shared<UINavigationController>(page));
    // Waits for the request first: a wait for outstanding work alone could end before the page has
    // sent anything.
    RunLoop::main().runUntil([] { return server().requestCount(kMinePath) > 0; }, 5);
    EXPECT_TRUE(TestEnvironment::waitUntilNoWorkIsOut()) << "the page's answer handled";
    return page;
  }

  ScreenDriver driver_;
};

// The amount 3.456 is shown rounded as "¥ 3.46". The days arrive as text while the coins are a
// number, and hasLaunched 1 gives the checked-in label on the first row.
const QJsonObject kTwoRows{
    {"moneyCount", 3.456},
    {"coin", 42},
    {"activities",
     QJsonArray{
         QJsonObject{{"activityId", 12}, {"activityName", "校园骑行"}, {"insistDays", "12"}, {"hasLaunched", 1}},
         QJsonObject{{"activityId", 14}, {"activityName", "仰卧起坐"}, {"insistDays", "3"}, {"hasLaunched", 0}}}}};

}  // namespace

TEST_F(MyActivitiesTest, ShowsTheTotalsAndOneRowPerJoinedActivity) {
  server().setOverride(kMinePath, DevServerReply::json(kTwoRows));
  auto page = showPage();
  EXPECT_EQ(page->myIntegralView()->donateMoneyLabel()->text(), QStringLiteral("¥ 3.46"));
  EXPECT_EQ(page->myIntegralView()->totalIntegralLabel()->text(), QStringLiteral("总共获得积分42"));
  ASSERT_EQ(page->tableView()->numberOfRowsInSection(0), 2);
  EXPECT_TRUE(driver_.findByText(QStringLiteral("我的线上活动")));
  EXPECT_TRUE(driver_.findByText(QStringLiteral("已坚持12天")));
  auto cell = std::dynamic_pointer_cast<VLVorlaAddMyIntegralTableViewCell>(
      page->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->launchCardLabel()->text(), QStringLiteral("已打卡"));
  driver_.saveScreenshot(QStringLiteral("activity-mine.png"));
}

TEST_F(MyActivitiesTest, QuickRepeatedCheckInsNeverDuplicateRowsAndStaleRowsShowThePlaceholder) {
  server().setOverride(kMinePath, DevServerReply::json(kTwoRows));
  auto page = showPage();
  DevServerReply late = DevServerReply::json(kTwoRows);
  // Holds the answers back long enough to look at the page between a check-in and its reload.
  late.delay = 0.3;
  server().setOverride(kMinePath, late);
  // Each call empties the list and asks again, so two requests are out at the same time.
  page->launchSucceed();
  page->launchSucceed();
  // Before the answers the table still counts two rows; drawing one must not index the emptied list.
  auto cell = std::dynamic_pointer_cast<VLVorlaAddMyIntegralTableViewCell>(
      page->cellForRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow(1, 0)));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->nameLabel()->text(), QStringLiteral("Vorla活动"));
  // Selecting a row whose data is gone must be harmless too.
  page->didSelectRowAtIndexPath(*page->tableView(), NSIndexPath::indexPathForRow(1, 0));
  // Three requests are the one from showPage() and one for each check-in. Two entries can already
  // be there after the first late answer, hence the further wait below.
  RunLoop::main().runUntil([&] { return server().requestCount(kMinePath) == 3 && page->allData().size() == 2; }, 5);
  // Both answers in: the second must not add to the first.
  ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut());
  EXPECT_EQ(page->allData().size(), 2);
  EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 2);
}

// With no rows the section title is absent as well, and the amount falls back to zero instead of
// staying blank.
TEST_F(MyActivitiesTest, AFailedLoadShowsZeroAndNoRows) {
  server().setOverride(kMinePath, DevServerReply::error(500));
  auto page = showPage();
  EXPECT_EQ(page->myIntegralView()->donateMoneyLabel()->text(), QStringLiteral("¥ 0.00"));
  EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0);
  EXPECT_FALSE(driver_.findByText(QStringLiteral("我的线上活动")));
}

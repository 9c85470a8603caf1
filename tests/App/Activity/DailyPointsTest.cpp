/*
 * Checks the daily points page: the level bar, the rows of tasks with their progress, and where a
 * row or its button leads. The bar's arithmetic is tested alone, without a server. The page tests
 * log in user 9101, set the points reply before the page is pushed, and wait for the load to end
 * before they read the head and the cells. The last test builds its own tab bar instead, because
 * starting a task changes both the selected tab and the page's navigation stack.
 */
#include "ActivitySession.h"
#include "TestResets.h"
#include "VLDayAccumulateVorlaTableHeadViewTestAPI.h"
#include "VLDayAccumulateVorlaTableCellTestAPI.h"
#include "Activity/VLDayAccumulateVorlaTableCell.h"
#include "Activity/VLDayAccumulateVorlaTableHeadView.h"
#include "Activity/VLDayAccumulateVorlaViewController.h"
#include "Other/VLRoutes.h"

#include "DevServerFixture.h"
#include "DevServerReply.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Other/VLLoginSingle.h"
#include "ScreenDriver.h"
#include "UIKit/ProgressHUD.h"
#include "UIKit/UILabel.h"
#include "Other/UIButtonWithIndexPath.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITabBarController.h"
#include "UIKit/UITableView.h"

#include <gtest/gtest.h>

namespace {

// Ends in the id that SetUp logs in, so the override answers the page's own request; the two have
// to change together.
const QString kPointsPath = DevServer::shortBasePath() + "/user/accumulate/9101";

class DailyPointsTest : public DevServerFixture {
protected:
  void SetUp() override {
    Settings::setValue(QStringLiteral("serverRoot"), rootUrl());
    // The name is set on the session object that the login hands back, before any page is made.
    logInActivityUser(9101)->userName = QStringLiteral("小薇");
  }

  // Pushes the page onto a plain root and returns once the load has ended either way: with a model
  // after a good reply, or with a toast after a failed one. Without the second condition the
  // failure test would sit out the full 5 seconds.
  std::shared_ptr<VLDayAccumulateVorlaViewController> showPage() {
    page_ = std::make_shared<VLDayAccumulateVorlaViewController>();
    navigation_ = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
    driver_.show(navigation_);
    navigation_->pushViewController(page_, false);
    RunLoop::main().runUntil([&] { return page_->model().has_value() || !toasts().isEmpty(); }, 5);
    driver_.runFor(0.3);
    return page_;
  }

  // Asks the page for the cell as the table would, so a row can be read whether or not it is
  // scrolled into view. The result is null if the row has another kind of cell.
  std::shared_ptr<VLDayAccumulateVorlaTableCell> row(qint64 section, qint64 index) {
    return std::dynamic_pointer_cast<VLDayAccumulateVorlaTableCell>(page_->cellForRowAtIndexPath(
        *page_->dayAccumulateVorlaTableView(), NSIndexPath::indexPathForRow(index, section)));
  }

  QStringList toasts() const {
    QStringList texts;
    for (const auto& subview : page_->view()->subviews()) {
      if (auto hud = std::dynamic_pointer_cast<ProgressHUD>(subview)) texts << hud->labelText();
    }
    return texts;
  }

  ScreenDriver driver_;
  std::shared_ptr<VLDayAccumulateVorlaViewController> page_;
  std::shared_ptr<UINavigationController> navigation_;
};

}  // namespace

TEST(DailyPointsLevelBar, TheFillFollowsThePointsAndStaysOnItsTrack) {
  // On a track of 100, 30 of 60 points fill 50. The share is held between none and all, so 90 of
  // 60 gives 100 and -5 gives 0, and a total of 0 gives an empty bar instead of a division by
  // zero.
  const struct {
    qint64 points, total;
    double fill;
  } cases[] = {{0, 60, 0}, {30, 60, 50}, {60, 60, 100}, {90, 60, 100}, {-5, 60, 0}, {30, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(VLDayAccumulateVorlaTableHeadView::fillWidth(c.points, c.total, 100), c.fill)
        << c.points << "/" << c.total;
  }
  VLDayAccumulateVorlaTableHeadView head(CGRect(0, 0, 375, 173));
  // 300 points of 200 fill the track exactly, while the label still shows the true figures.
  head.setHeadViewData(4, 300, 200, 12, 0);
  EXPECT_EQ(VLDayAccumulateVorlaTableHeadViewTestAPI::gradeFillView(head)->frame().width(),
            VLDayAccumulateVorlaTableHeadViewTestAPI::gradeTrackView(head)->frame().width());
  EXPECT_EQ(VLDayAccumulateVorlaTableHeadViewTestAPI::gradeCountLabel(head)->text(), QStringLiteral("300/200"));
}

TEST_F(DailyPointsTest, ShowsTheLevelTodayAndEachTasksProgress) {
  // The figures are chosen to be told apart on the page: 30 of 60 makes the bar half full, and 23
  // appears as today's points.
  server().setOverride(kPointsPath, DevServerReply::json(QJsonObject{{"level", 3},
                                                                     {"userCoin", 30},
                                                                     {"levelTopCoin", 60},
                                                                     {"todayCoin", 23},
                                                                     {"readArticleCoin", 3},
                                                                     {"activityTopCoin", 0},
                                                                     {"completeUserInfo", 1}}));
  showPage();
  auto head = page_->headView();
  EXPECT_EQ(head->gradeLabel()->text(), QStringLiteral("lv.3"));
  EXPECT_EQ(VLDayAccumulateVorlaTableHeadViewTestAPI::gradeCountLabel(*head)->text(), QStringLiteral("30/60"));
  EXPECT_DOUBLE_EQ(VLDayAccumulateVorlaTableHeadViewTestAPI::gradeFillView(*head)->frame().width(),
                   VLDayAccumulateVorlaTableHeadViewTestAPI::gradeTrackView(*head)->frame().width() / 2);
  EXPECT_EQ(VLDayAccumulateVorlaTableHeadViewTestAPI::stepCountLabel(*head)->text(), QStringLiteral("23"));
  // Row 3 of the first section is the profile row: "completeUserInfo" of 1 makes it read as done,
  // and selecting it below must then open nothing.
  EXPECT_EQ(VLDayAccumulateVorlaTableCellTestAPI::stateLabel(*row(0, 3))->text(), QStringLiteral("已完成"));
  EXPECT_EQ(VLDayAccumulateVorlaTableCellTestAPI::doneLabel(*row(1, 1))->text(), QStringLiteral("3"));
  EXPECT_EQ(VLDayAccumulateVorlaTableCellTestAPI::targetLabel(*row(1, 2))->text(), QStringLiteral("/10"));
  // A target of 0 is still written out as "/0", in grey, and not left blank.
  EXPECT_EQ(VLDayAccumulateVorlaTableCellTestAPI::targetLabel(*row(2, 3))->text(), QStringLiteral("/0"));
  EXPECT_EQ(VLDayAccumulateVorlaTableCellTestAPI::targetLabel(*row(2, 3))->textColor(),
            QColor::fromRgbF(0.6, 0.6, 0.6));
  EXPECT_TRUE(VLDayAccumulateVorlaTableCellTestAPI::doneLabel(*row(2, 1))->isHidden());
  // Kept to compare by identity after the selection: the same controller on top means nothing was
  // pushed.
  const auto before = navigation_->topViewController();
  page_->didSelectRowAtIndexPath(*page_->dayAccumulateVorlaTableView(), NSIndexPath::indexPathForRow(3, 0));
  driver_.runFor(0.5);
  EXPECT_EQ(navigation_->topViewController(), before) << "a complete profile opens nothing";
  driver_.saveScreenshot(QStringLiteral("activity-points.png"));
}

TEST_F(DailyPointsTest, AFailedLoadKeepsTheZerosSaysSoAndTheProfileRowStillOpens) {
  // With no model the head and the cells fall back to zeros, and the profile counts as incomplete.
  // Its row therefore opens the personal data screen, unlike in the test above.
  server().setOverride(kPointsPath, DevServerReply::error(500));
  showPage();
  EXPECT_TRUE(toasts().contains(QStringLiteral("请检查网络设置")));
  EXPECT_EQ(VLDayAccumulateVorlaTableHeadViewTestAPI::gradeCountLabel(*page_->headView())->text(),
            QStringLiteral("0/0"));
  EXPECT_EQ(VLDayAccumulateVorlaTableHeadViewTestAPI::gradeFillView(*page_->headView())->frame().width(), 0);
  EXPECT_EQ(VLDayAccumulateVorlaTableCellTestAPI::stateLabel(*row(0, 3))->text(), QStringLiteral("未完成"));
  page_->didSelectRowAtIndexPath(*page_->dayAccumulateVorlaTableView(), NSIndexPath::indexPathForRow(3, 0));
  driver_.runFor(0.5);
  EXPECT_EQ(navigation_->topViewController()->className(), QStringLiteral("VLPersonalDataViewController"));
}

TEST_F(DailyPointsTest, StartTaskShowsTheGroupsTabAndLeavesThePage) {
  // Four tabs, each with a navigation stack of its own. The page is pushed in the last one, so
  // that a change of tab and a pop of the page can be seen separately.
  auto tabs = std::make_shared<UITabBarController>();
  std::vector<std::shared_ptr<UIViewController>> roots;
  for (int i = 0; i < 4; ++i)
    roots.push_back(std::make_shared<UINavigationController>(std::make_shared<UIViewController>()));
  tabs->setViewControllers(roots);
  tabs->setSelectedIndex(3);
  driver_.show(tabs);
  // Pairs of table section and the tab its start button must select: section 1 leads to tab 0,
  // section 2 to tab 2.
  const std::pair<qint64, qint64> groups[] = {{1, 0}, {2, 2}};
  for (const auto& [section, tab] : groups) {
    auto mine = std::static_pointer_cast<UINavigationController>(roots[3]);
    // The round before has left another tab selected, so each round goes back to tab 3 before it
    // pushes a new page.
    tabs->setSelectedIndex(3);
    auto page = std::make_shared<VLDayAccumulateVorlaViewController>();
    mine->pushViewController(page, false);
    driver_.runFor(0.5);
    auto cell = std::dynamic_pointer_cast<VLDayAccumulateVorlaTableCell>(
        page->cellForRowAtIndexPath(*page->dayAccumulateVorlaTableView(), NSIndexPath::indexPathForRow(0, section)));
    ASSERT_TRUE(cell && cell->button());
    // Fires the button's action directly, with no tap on the screen, so the row's position does
    // not matter.
    cell->button()->sendActionsForControlEvents(UIControlEvents::TouchUpInside);
    driver_.runFor(1.0);
    EXPECT_EQ(tabs->selectedIndex(), tab) << section;
    // Only the root is left in the stack of tab 3, so the page has been popped there and would not
    // be waiting when the user returns.
    EXPECT_EQ(mine->viewControllers().size(), 1u) << section;
  }
}

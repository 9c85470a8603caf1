/*
 * Checks the building blocks of the check-in screens without a server: the week strip with its
 * badge, the head with the streak and points, the start panel and the result alert. The widgets
 * are fed by hand, and the strip takes its marks twice, once for the list of days and once for the
 * badge. Today comes from the run loop's settable date, so a test sets that date before it builds
 * the strip. Taps go through a screen driver, and small recording delegates show what the widgets
 * reported.
 */
#include "Activity/VLVorlaAddActivityModel.h"
#include "Activity/VLVorlaMyActivityBottonView.h"
#include "Activity/VLVorlaMyActivityHeadView.h"
#include "Activity/VLVorlaMyActivityMiddleCollectionView.h"
#include "Activity/VLVorlaMyActivityMiddleCollectionViewCell.h"
#include "Activity/VLVorlaMyActivityMiddleView.h"
#include "Activity/VLVorlaMyPublicFitnessAlterView.h"
#include "Activity/VLVorlaMyPublicFitnessAlterViewDelegate.h"

#include "Foundation/RunLoop.h"
#include "ScreenDriver.h"
#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIViewController.h"

#include <gtest/gtest.h>

namespace {

// A date whose Gregorian weekday is `weekday` (1 = Sunday ... 7 = Saturday).
QDateTime dayWithWeekday(int weekday) { return QDateTime(QDate(2024, 1, 7).addDays(weekday - 1), QTime(12, 0)); }

// Asks the list for its cells directly, as its own data source, so it needs no screen and no
// layout. A row without the expected cell gives an empty string, which keeps each label at its
// day's index.
QStringList dayLabels(VLVorlaMyActivityMiddleCollectionView& list) {
  QStringList labels;
  for (qint64 row = 0; row < VLVorlaMyActivityMiddleCollectionView::kDayCount; ++row) {
    auto cell = std::dynamic_pointer_cast<VLVorlaMyActivityMiddleCollectionViewCell>(
        list.cellForItemAtIndexPath(list, NSIndexPath::indexPathForItem(row, 0)));
    labels << (cell ? cell->weekLabel()->text() : QString());
  }
  return labels;
}

class StartCounter : public VLVorlaMyActivityBottonViewDelegate {
public:
  void startStep() override { ++starts; }
  int starts = 0;
};

// Keeps the reported indexes in order and with repeats, so a button that reported twice would show
// up as a second entry.
class AlertTaps : public VLVorlaMyPublicFitnessAlterViewDelegate {
public:
  void didClickButtonAtIndex(quint64 index) override { indexes.push_back(index); }
  std::vector<quint64> indexes;
};

}  // namespace

TEST(CheckInWeekStrip, TodayIsNamedAndTheBadgeShowsOnlyForTodaysMark) {
  const QStringList plain{"一", "二", "三", "四", "五", "六", "日"};
  // Gregorian weekday (1 = Sunday) -> Monday-first index of today.
  const std::pair<int, int> days[] = {{1, 6}, {2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 5}};
  for (const auto& [weekday, index] : days) {
    SCOPED_TRACE(weekday);
    RunLoop::main().setCurrentDate(dayWithWeekday(weekday));
    // Marks each day except today, so a badge that reacted to just any mark would show here and
    // fail the test.
    QList<double> others(7, 1);
    others[index] = 0;
    VLVorlaMyActivityMiddleView strip(CGRect(0, 0, 375, 107));
    auto list = strip.vorlaMiddleCollectionView();
    list->setWeekDaysArray(others);
    strip.setShowLaunchCardButton(others);
    EXPECT_TRUE(strip.launchCardButton()->isHidden()) << "marks of other days show no badge";
    QStringList expected = plain;
    expected[index] = QStringLiteral("今天");
    EXPECT_EQ(dayLabels(*list), expected);

    // The reverse week, with today as the one marked day, must bring the badge out.
    QList<double> today(7, 0);
    today[index] = 1;
    strip.setShowLaunchCardButton(today);
    EXPECT_FALSE(strip.launchCardButton()->isHidden());
    strip.setShowLaunchCardButton(QList<double>(7, 0));
    EXPECT_FALSE(strip.launchCardButton()->isHidden()) << "once shown the badge stays";
  }
}

TEST(CheckInWeekStrip, AnEmptyOrShortWeekIsNeverReadPastItsEnd) {
  RunLoop::main().setCurrentDate(dayWithWeekday(1));  // Sunday: index 6
  VLVorlaMyActivityMiddleView strip(CGRect(0, 0, 375, 107));
  auto list = strip.vorlaMiddleCollectionView();
  EXPECT_EQ(dayLabels(*list), (QStringList{"一", "二", "三", "四", "五", "六", "日"}))
      << "no 今天 before the first reply";
  // Today is at index 6, beyond the three marks given, so the badge has no mark to read and stays
  // hidden, while the label for today is still replaced.
  const QList<double> shortWeek{1, 1, 1};
  list->setWeekDaysArray(shortWeek);
  strip.setShowLaunchCardButton(shortWeek);
  EXPECT_TRUE(strip.launchCardButton()->isHidden());
  EXPECT_EQ(dayLabels(*list).at(6), QStringLiteral("今天"));
  // WED is missing, so the reading stops there and THU is dropped. Were THU kept, its 1 would land
  // at index 2, which is Wednesday's place.
  EXPECT_EQ(VLVorlaAddActivityModel::fromReply({{"MON", 1}, {"TUE", 0}, {"THU", 1}}).weeksArray, (QList<double>{1, 0}));
}

TEST(CheckInHead, ShowsStreakPointsAndDonation) {
  VLVorlaMyActivityHeadView head(CGRect(0, 0, 375, 100));
  EXPECT_EQ(head.launchCardDaysLabel()->text(), QStringLiteral("连续打卡  天"));
  // The 12 days appear in two labels, and the donation is rounded to two decimals: 3.456 becomes
  // 3.46.
  head.setHeadViewDetail(12, 340, 3.456);
  EXPECT_EQ(head.launchCardDaysLabel()->text(), QStringLiteral("连续打卡12天"));
  EXPECT_EQ(head.DateLabel()->text(), QStringLiteral("12天"));
  EXPECT_EQ(head.integrlCountLabel()->text(), QStringLiteral("340"));
  EXPECT_EQ(head.loveDonateMoneyLabel()->text(), QStringLiteral("¥3.46"));
}

TEST(CheckInStartPanel, TheCapsuleButtonStartsAndTheWidgetsRenderTogether) {
  RunLoop::main().setCurrentDate(dayWithWeekday(4));  // Wednesday: index 2
  auto screen = std::make_shared<UIView>(CGRect(0, 0, 375, 667));
  screen->setBackgroundColor(QColor(238, 238, 238));
  auto head = std::make_shared<VLVorlaMyActivityHeadView>(CGRect(0, 20, 375, 100));
  head->setHeadViewDetail(5, 120, 2.5);
  auto strip = std::make_shared<VLVorlaMyActivityMiddleView>(CGRect(0, 140, 375, 107));
  // Index 2, today's place, carries a 1, which is why the badge is expected to show further down.
  const QList<double> week{1, 0, 1, 0, 0, 0, 0};
  strip->vorlaMiddleCollectionView()->setWeekDaysArray(week);
  strip->setShowLaunchCardButton(week);
  auto panel = std::make_shared<VLVorlaMyActivityBottonView>(CGRect(0, 267, 375, 200));
  auto counter = std::make_shared<StartCounter>();
  panel->setDelegate(counter);
  for (const auto& view :
       {std::shared_ptr<UIView>(head), std::shared_ptr<UIView>(strip), std::shared_ptr<UIView>(panel)}) {
    screen->addSubview(view);
  }
  ScreenDriver driver;
  driver.show(screen);
  // Reloaded once the strip is on the screen, so that the cells searched by text below come from
  // the marks and the date set above.
  strip->vorlaMiddleCollectionView()->reloadData();
  driver.runFor(0.2);
  // Centred across the panel, 375 / 2 less half the width of 150 gives x = 112.5, and the offsets
  // add up to y = 75.
  EXPECT_EQ(panel->startStepButton()->frame(), CGRect(375 / 2.0 - 75, 20 + 40 + 15, 150, 70));
  driver.tap(panel->startStepButton().get());
  EXPECT_EQ(counter->starts, 1);
  EXPECT_FALSE(strip->launchCardButton()->isHidden());
  EXPECT_TRUE(driver.findByText(QStringLiteral("今天")));
  driver.saveScreenshot(QStringLiteral("activity-checkin-widgets.png"));
}

TEST(CheckInResultAlert, TheShareButtonReportsZeroAndAnOutsideTapClosesSilently) {
  ScreenDriver driver;
  driver.show(std::make_shared<UIViewController>());
  auto taps = std::make_shared<AlertTaps>();
  auto alert = std::make_shared<VLVorlaMyPublicFitnessAlterView>(
      QStringLiteral("完成"), QStringLiteral("坚持骑行，欣赏更美好的风景！"), 30, QStringLiteral("分享"), QString());
  alert->setDelegate(taps);
  alert->show();
  driver.runFor(1.0);
  auto* share = driver.find<UIButton>([](const UIButton& button) { return button.currentTitle() == "分享"; });
  ASSERT_TRUE(share);
  EXPECT_EQ(share->frame().width(), 270);
  EXPECT_TRUE(driver.findByText(QStringLiteral("累计获得积分")));
  driver.saveScreenshot(QStringLiteral("activity-result-alert.png"));
  // Aimed at the card itself, not at the share button or the dimmed area, so the alert must stay
  // open.
  driver.tap(alert->alertView().get());
  driver.runFor(1.0);
  EXPECT_TRUE(alert->alertView()) << "a tap on the card does nothing";
  driver.tap(share);
  driver.runFor(1.0);
  EXPECT_EQ(taps->indexes, std::vector<quint64>{0});
  EXPECT_FALSE(alert->alertView());
  EXPECT_FALSE(alert->superview());

  // The second alert has both buttons and reports to the same recorder, which still holds the 0
  // from the first. An unchanged list at the end therefore proves that the outside tap added
  // nothing.
  auto two = std::make_shared<VLVorlaMyPublicFitnessAlterView>("完成", "好", 1, "分享", "好的");
  two->setDelegate(taps);
  two->show();
  driver.runFor(1.0);
  driver.tap(CGPoint(5, 5));
  driver.runFor(1.0);
  EXPECT_FALSE(two->superview());
  EXPECT_EQ(taps->indexes, std::vector<quint64>{0}) << "the dimmed area tells nobody";
}

/*
 * Drives the public fitness screen against a local server whose replies the tests choose. One
 * panel times a plank hold (activity 13), the other counts groups of an exercise (14 and 15), and
 * both post their check-ins to the same launch path. A typical test stubs the page, shows the
 * screen, stubs the launch reply, presses the button, lets the main run loop take the answer, then
 * compares the posted data with what the screen shows. The launch reply has to be set before the
 * press that it answers. Three further tests check the time text, the stopwatch and the progress
 * ring without a screen.
 */
#include "ActivitySession.h"
#include "Account/VL_RegisterAndLoginViewController.h"
#include "VLVorlaMyPublicFitnessViewControllerTestAPI.h"
#include "Activity/VLVorlaAddActivityModel.h"
#include "Activity/VLVorlaAddActivityRouter.h"
#include "Activity/VLVorlaLaunchSucceedDelegate.h"
#include "Activity/VLVorlaMyActivityBottonView.h"
#include "Activity/VLVorlaMyActivityMiddleView.h"
#include "Activity/VLVorlaMyPublicFitnessAlterView.h"
#include "Activity/VLVorlaMyPublicFitnessBehindView.h"
#include "Activity/VLVorlaMyPublicFitnessPullDownTableView.h"
#include "Activity/VLVorlaMyPublicFitnessPushUpView.h"
#include "Activity/VLVorlaMyPublicFitnessViewController.h"
#include "Activity/VLVorlaMyPublicPlankView.h"
#include "Activity/VLVorlaPlankStopwatch.h"
#include "Activity/VLVorlaProgressView.h"

#include "DevServerFixture.h"
#include "DevServerReply.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLRoutes.h"
#include "ScreenDriver.h"
#include "TestResets.h"
#include "UIKit/CALayer.h"
#include "UIKit/NSIndexPath.h"
#include "UIKit/ProgressHUD.h"
#include "UIKit/UIActionSheet.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Plank times and finished groups are both posted here, so sentData() sees the check-ins of either
// panel.
const QString kFitnessLaunchPath = DevServer::shortBasePath() + "/activity/launch";

// The trailing 9003 is the user that SetUp() logs in. The two have to change together, or the
// screen's page request misses the override.
QString fitnessPagePath(qint64 activityId) {
  return DevServer::shortBasePath() + QStringLiteral("/activity/activityPage/%1/9003").arg(activityId);
}

// Takes the place of the screen's opener. It is told of accepted check-ins only, so a refusal
// leaves the count where it was.
class FitnessLaunchCounter : public VLVorlaLaunchSucceedDelegate {
public:
  void launchSucceed() override { ++count; }
  int count = 0;
};

// Every day of the week marked, so that the "已打卡" badge shows whenever the screen asks the strip.
QJsonObject fitnessPage(QJsonObject figures) {
  // The 3 for days doubles as a signal: showScreen() waits for exactly this value to know that the
  // page has arrived.
  const QJsonObject common{{"days", 3}, {"coin", 30}, {"money", 0.5}, {"moneyCount", 1.5}, {"MON", 1}, {"TUE", 1},
                           {"WED", 1},  {"THU", 1},   {"FRI", 1},     {"SAT", 1},          {"SUN", 1}};
  // Only missing keys are filled in, so a figure given by the test wins over the default.
  for (auto it = common.begin(); it != common.end(); ++it) {
    if (!figures.contains(it.key())) figures.insert(it.key(), it.value());
  }
  return figures;
}

// showScreen() may run several times in one test. It replaces the screen, the root and the
// navigation controller, while counter_ lives on and adds up over the whole test.
class PublicFitnessTest : public DevServerFixture {
protected:
  // The root address is set before a test builds its screen, so the screen's requests reach the
  // fixture's server and its overrides.
  void SetUp() override {
    Settings::setValue(QStringLiteral("serverRoot"), rootUrl());
    logInActivityUser(9003);
  }

  // The page override has to stand before the push, because the screen loads its page by itself. A
  // plain root controller lies underneath, so that popping the screen has somewhere to land.
  void showScreen(qint64 activityId, const QString& name, const QJsonObject& page) {
    server().setOverride(fitnessPagePath(activityId), DevServerReply::json(fitnessPage(page)));
    screen_ = std::make_shared<VLVorlaMyPublicFitnessViewController>();
    screen_->setActivityID(activityId);
    screen_->setActivityName(name);
    screen_->setDelegate(counter_);
    root_ = std::make_shared<UIViewController>();
    navigation_ = std::make_shared<UINavigationController>(root_);
    driver_.show(navigation_);
    navigation_->pushViewController(screen_, false);
    // The wait gives up after 5 seconds and its result is not looked at here; if the page never
    // came, the test's own expectations fail.
    RunLoop::main().runUntil([&] { return screen_->vorlaAddActivityModel().days == 3; }, 5);
    driver_.runFor(1.0);
  }

  // The reply repeats the page's figures and adds launchResult, where 1 accepts the check-in and 0
  // refuses it. Call this before the press that sends.
  void answerLaunch(QJsonObject figures, int result) {
    QJsonObject answer = fitnessPage(std::move(figures));
    answer.insert("launchResult", result);
    server().setOverride(kFitnessLaunchPath, DevServerReply::json(answer));
  }

  // Gives the data field of the launch requests in order. A body without the field still adds an
  // undefined value, so the size of the list is the number of requests.
  QList<QJsonValue> sentData() const {
    QList<QJsonValue> data;
    for (const auto& request : server().requests(kFitnessLaunchPath))
      data << QJsonDocument::fromJson(request.body).object().value("data");
    return data;
  }

  // Looks at the direct subviews of the screen's view only, and finds a toast just while it is
  // still attached there.
  QStringList toasts() const {
    QStringList texts;
    for (const auto& subview : screen_->view()->subviews()) {
      if (auto hud = std::dynamic_pointer_cast<ProgressHUD>(subview)) texts << hud->labelText();
    }
    return texts;
  }

  // Requests go to a real socket: the loop waits for their answers, then lets the screen take them.
  static void waitForAnswers() {
    // Running out of the 5 seconds is no failure in itself; the caller's next expectation reports
    // the answer that did not come.
    RunLoop::main().runUntil([] { return RunLoop::main().externalWork() == 0; }, 5);
    RunLoop::main().runFor(0.1);
  }

  // The start button's action, whichever it is at the moment ("开始计时" or "结束"), without a finger's delay.
  void pressStartButton() {
    // The action goes straight to the button without hit testing, so an overlay or a toast lying
    // above it does not stop the press.
    screen_->bottomView()->startStepButton()->sendActionsForControlEvents(UIControlEvents::TouchUpInside);
  }

  // "开始计时", the countdown, then a hold of `hundredths`; a little past it, so that the ticks fall clear of the
  // end of runFor.
  void holdPlank(qint64 hundredths) {
    pressStartButton();
    RunLoop::main().runUntil([&] { return screen_->isTiming(); }, 6);
    // A failed assertion returns from this helper only. The calling test carries on, with the
    // failure recorded.
    ASSERT_TRUE(screen_->isTiming());
    // 250 hundredths, for example, run for 2.505 seconds: the tick for 250 has passed and the one
    // for 251 is still to come.
    driver_.runFor(double(hundredths) / 100.0 + 0.005);
  }

  // The button that began the hold also ends it, so the screen must be timing when this is called;
  // on an idle screen the same press would start a countdown.
  void endPlank() {
    pressStartButton();
    waitForAnswers();
  }

  // This is a real tap, unlike pressStartButton(), so a toast on show swallows it. Tests that have
  // just raised one run the loop for 1.5 seconds first.
  void completeGroup() {
    driver_.tap(screen_->pushUpView()->completeButton().get());
    waitForAnswers();
  }

  ScreenDriver driver_;
  // The test's own strong reference to the screen. Resetting it after a pop shows whether anything
  // else still holds the screen.
  std::shared_ptr<VLVorlaMyPublicFitnessViewController> screen_;
  std::shared_ptr<UIViewController> root_;
  std::shared_ptr<UINavigationController> navigation_;
  std::shared_ptr<FitnessLaunchCounter> counter_ = std::make_shared<FitnessLaunchCounter>();
};

// A group is posted as an object, whereas a plank is posted as a bare number. The progress counts
// the group just done, so the first group of a cycle sends 1.
QJsonValue groupData(qint64 progress, qint64 numPerGroup) {
  return QJsonObject{{"progress", progress}, {"numPerGroup", numPerGroup}};
}

}  // namespace

// 12345 hundredths are 123 seconds and 45 hundredths, which gives 02:03:45. 359999 is the last
// value below an hour. 366500 is one hour, one minute and five seconds, and without its hour it
// reads 01:05:00.
TEST(PlankTimeText, MinutesSecondsAndHundredthsWithHoursDropped) {
  struct Case {
    qint64 hundredths;
    const char* text;
  } const cases[] = {
      {0, "00:00:00"}, {99, "00:00:99"}, {12345, "02:03:45"}, {359999, "59:59:99"}, {366500, "01:05:00"}};
  for (const auto& c : cases)
    EXPECT_EQ(VLVorlaMyPublicFitnessBehindView::timeText(c.hundredths), QString::fromUtf8(c.text)) << c.hundredths;
}

// The elapsed time comes from the clock handed in, while the ticks come from the run loop. Moving
// the two apart by hand shows which of them the result follows.
TEST(PlankStopwatch, MeasuresElapsedClockTimeNotTheTicksThatFired) {
  RunLoop& loop = RunLoop::main();
  // Taken before start(), so the last check compares with whatever the shared loop already held
  // and not with zero.
  const std::size_t waiting = loop.scheduledTaskCount();
  double clock = 100.0;
  // The clock is captured by reference, so the later additions to it are what the stopwatch reads.
  VLVorlaPlankStopwatch stopwatch([&] { return clock; });
  QList<qint64> ticks;
  stopwatch.start([&](qint64 hundredths) { ticks << hundredths; });
  // 0.015 seconds cover the first tick but not the second, which the further 0.01 below brings.
  // The clock has not moved yet, hence a reading of 0.
  loop.runFor(0.015);
  ASSERT_EQ(ticks.size(), 1);
  EXPECT_EQ(ticks.back(), 0);
  // Five seconds in which the main thread was busy: one tick, yet the whole time counts.
  clock += 5.0;
  loop.runFor(0.01);
  EXPECT_EQ(ticks.size(), 2);
  EXPECT_EQ(ticks.back(), 500);
  // stop() reads the clock once more: 5.00 and 0.29 seconds make 529, although the last tick had
  // reported 500.
  clock += 0.29;
  EXPECT_EQ(stopwatch.stop(), 529);
  EXPECT_FALSE(stopwatch.isRunning());
  EXPECT_EQ(loop.scheduledTaskCount(), waiting) << "the stopped stopwatch leaves no timer";
}

TEST(VLVorlaProgressViewText, PercentAndTheFinishedAndOverfullRings) {
  VLVorlaProgressView ring(CGRect(0, 0, 80, 80));
  // A full ring still reads 100%, but 1.25 gives an empty text and not 125%.
  const std::pair<float, const char*> cases[] = {{0, "0%"}, {0.25f, "25%"}, {0.75f, "75%"}, {1, "100%"}, {1.25f, ""}};
  for (const auto& [percent, text] : cases) {
    ring.setPercent(percent);
    EXPECT_EQ(ring.percentText(), QString::fromUtf8(text)) << percent;
  }
}

TEST_F(PublicFitnessTest, PlankCountsDownThenTimesAndTheDotStandsAtTwelveEachMinute) {
  showScreen(13, QStringLiteral("平板支撑"), {{"topRecord", 0}});
  auto panel = screen_->behindView();
  ASSERT_NE(panel, nullptr);
  // The two panels exclude each other: a plank has behindView() and a null pushUpView(), and the
  // grouped exercises have it the other way round.
  EXPECT_EQ(screen_->pushUpView(), nullptr);
  EXPECT_EQ(panel->heighestRecordLabel()->text(), QStringLiteral("最高纪录 00:00:00"));
  driver_.tap(screen_->bottomView()->startStepButton().get());
  ASSERT_TRUE(screen_->isCountingDown());
  EXPECT_EQ(VLVorlaMyPublicFitnessViewControllerTestAPI::plankView(*screen_)->frame(), screen_->view()->bounds())
      << "the overlay covers the screen's view";
  // Read once the first tap has returned, as the starting point for the countdown's length. The
  // time taken by the second tap lies inside the measured span.
  const double tapped = RunLoop::main().now();
  // The overlay takes the touches: the start button under it cannot be tapped again.
  driver_.tap(screen_->bottomView()->startStepButton().get());
  RunLoop::main().runUntil([&] { return screen_->isTiming(); }, 6);
  ASSERT_TRUE(screen_->isTiming());
  EXPECT_NEAR(RunLoop::main().now() - tapped, VLVorlaMyPublicPlankView::kCountDownSeconds, 0.001);
  EXPECT_FALSE(screen_->isCountingDown());
  EXPECT_EQ(screen_->bottomView()->startStepButton()->titleForState(UIControlState::Normal), QStringLiteral("结束"));
  EXPECT_FALSE(panel->rotationView()->isHidden());
  // Turning about its anchor point, the dot starts straight above it: 12 o'clock.
  const CGPoint pivot = panel->rotationView()->layer().position();
  EXPECT_NEAR(panel->rotationView()->frame().center().x(), pivot.x(), 0.01);
  // y grows downwards, so a smaller value is higher up. The margin of 40 points shows that the dot
  // stands well away from its pivot, not merely a little above it.
  EXPECT_LT(panel->rotationView()->frame().center().y(), pivot.y() - 40);
  driver_.runFor(2.505);
  EXPECT_EQ(panel->timeLabel()->text(), QStringLiteral("00:02:50"));
  EXPECT_EQ(screen_->duringTime(), QStringLiteral("00:02:50"));
  // The dot circles a point near the face's centre and, after a full minute, is back where it started.
  const CGPoint dotAtStart = panel->rotationView()->frame().center();
  // The two runs add up to 62.505 seconds, hence 01:02:50 on the label. The dot makes one turn a
  // minute, so its position has to repeat.
  driver_.runFor(60.0);
  EXPECT_EQ(panel->timeLabel()->text(), QStringLiteral("01:02:50"));
  EXPECT_NEAR(panel->rotationView()->frame().center().x(), dotAtStart.x(), 0.01);
  EXPECT_NEAR(panel->rotationView()->frame().center().y(), dotAtStart.y(), 0.01);
  // Timing alone posts nothing; a check-in needs the second press of the button.
  EXPECT_EQ(sentData().size(), 0);
}

// The greater of the record and the attempt is sent, so a weaker hold cannot lower the best time:
// with 500 on record, a hold of 250 sends 500. Equalling the record counts as completed and not as
// beating it, and a record of 0 means there was none yet.
TEST_F(PublicFitnessTest, TheBestTimeRuleDecidesTheTitleAndTheValueSent) {
  struct Case {
    qint64 topRecord;
    qint64 attempt;
    const char* title;
    qint64 sent;
  } const cases[] = {
      {0, 250, "新纪录!", 250}, {250, 250, "完成!", 250}, {500, 250, "完成!", 500}, {200, 250, "挑战记录成功 !", 250}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // The requests of the previous case would otherwise still be in the list, and the check for
    // exactly one would fail from the second case on.
    server().clearRequests();
    showScreen(13, QStringLiteral("平板支撑"), {{"topRecord", c.topRecord}});
    ASSERT_EQ(screen_->topRecord(), c.topRecord);
    holdPlank(c.attempt);
    const qint64 best = std::max(c.topRecord, c.attempt);
    // todayCount is in hundredths too: 1249 stands for 12.49 seconds, which the alert gives as 12.
    // The 0.50 in the same message is the default money of fitnessPage().
    answerLaunch({{"topRecord", best}, {"todayCount", 1249}}, 1);
    endPlank();
    ASSERT_EQ(sentData().size(), 1);
    EXPECT_EQ(sentData().front().toInteger(), c.sent);
    ASSERT_NE(screen_->challengeResultalterView(), nullptr);
    EXPECT_NE(driver_.findByText(QString::fromUtf8(c.title)), nullptr);
    // The alert quotes the server's day total, to the whole second.
    EXPECT_EQ(screen_->challengeResultalterView()->messageLabel()->text(),
              QStringLiteral("今日共坚持12秒平板支撑，为残疾儿童捐赠0.50元，感谢您奉献的爱心！"));
    EXPECT_EQ(screen_->topRecord(), best);
    // The stub marks all seven days, so the badge check holds on whichever weekday the test runs.
    EXPECT_FALSE(screen_->middleView()->launchCardButton()->isHidden());
    EXPECT_EQ(screen_->bottomView()->startStepButton()->titleForState(UIControlState::Normal),
              QStringLiteral("开始计时"));
    // The alert goes and the pop runs to its end before the next case builds its own stack.
    screen_->challengeResultalterView()->dismiss();
    navigation_->popToRootViewControllerAnimated(false);
    driver_.runFor(1.0);
  }
}

// A new best is taken over from an accepted reply only. After the refused 250 the record is still
// 200, so a hold of 230 beats it and is sent as 230. Had the screen kept 250, it would have sent
// that and shown the plain completed title.
TEST_F(PublicFitnessTest, ARefusedPlankUploadLeavesTheBestTimeWhereTheServerHadIt) {
  showScreen(13, QStringLiteral("平板支撑"), {{"topRecord", 200}});
  holdPlank(250);
  answerLaunch({{"topRecord", 200}}, 0);
  endPlank();
  EXPECT_TRUE(toasts().contains(QStringLiteral("打卡失败")));
  EXPECT_EQ(screen_->topRecord(), 200);
  EXPECT_EQ(screen_->behindView()->heighestRecordLabel()->text(), QStringLiteral("最高纪录 00:02:00"));
  EXPECT_EQ(screen_->challengeResultalterView(), nullptr);
  EXPECT_EQ(counter_->count, 0);
  // The next, shorter attempt still beats the best the server holds, and is sent itself.
  holdPlank(230);
  answerLaunch({{"topRecord", 230}}, 1);
  endPlank();
  ASSERT_EQ(sentData().size(), 2);
  EXPECT_EQ(sentData().back().toInteger(), 230);
  EXPECT_NE(driver_.findByText(QStringLiteral("挑战记录成功 !")), nullptr);
  EXPECT_EQ(screen_->topRecord(), 230);
  EXPECT_EQ(counter_->count, 1);
}

// Ends a running attempt in three ways: a switch during the countdown, a switch while timing, and
// going back while timing. After each one the loop must hold as many tasks as before the screen
// existed.
TEST_F(PublicFitnessTest, SwitchingExerciseOrLeavingStopsTheCountdownAndTheStopwatch) {
  RunLoop& loop = RunLoop::main();
  const std::size_t before = loop.scheduledTaskCount();
  // showScreen() stubs only the page of the activity it opens, so the page that the switch will
  // load is stubbed here.
  server().setOverride(fitnessPagePath(14), DevServerReply::json(fitnessPage({{"progress", 0}, {"numPerGroup", 20}})));
  showScreen(13, QStringLiteral("平板支撑"), {{"topRecord", 300}});
  // Mid-countdown, the list switches to sit-ups.
  pressStartButton();
  driver_.runFor(1.0);
  screen_->pullDown();
  driver_.runFor(1.0);
  auto list = screen_->pullDownTableView();
  // The rows stand for the activities in order: row 0 is 13, row 1 is 14 and row 2 is 15.
  list->didSelectRowAtIndexPath(*list, NSIndexPath::indexPathForRow(1, 0));
  // Six seconds are as long as holdPlank() allows for a countdown. One left running would have
  // begun timing by now.
  driver_.runFor(6.0);
  waitForAnswers();
  EXPECT_EQ(screen_->activityID(), 14);
  EXPECT_FALSE(screen_->isCountingDown());
  EXPECT_FALSE(screen_->isTiming());
  EXPECT_FALSE(screen_->whetherPull());
  EXPECT_EQ(screen_->behindView(), nullptr);
  EXPECT_NE(screen_->pushUpView(), nullptr);
  EXPECT_EQ(loop.scheduledTaskCount(), before) << "no countdown step or timer is left";

  // Back to the plank, timing, then a switch.
  list->didSelectRowAtIndexPath(*list, NSIndexPath::indexPathForRow(0, 0));
  waitForAnswers();
  holdPlank(100);
  // The list is asked directly, so it does not have to be pulled down for the switch.
  list->didSelectRowAtIndexPath(*list, NSIndexPath::indexPathForRow(2, 0));
  waitForAnswers();
  driver_.runFor(2.0);
  EXPECT_EQ(screen_->activityID(), 15);
  EXPECT_FALSE(screen_->isTiming());
  EXPECT_EQ(loop.scheduledTaskCount(), before);

  // Timing, then the back button.
  list->didSelectRowAtIndexPath(*list, NSIndexPath::indexPathForRow(0, 0));
  waitForAnswers();
  holdPlank(100);
  screen_->popVorlaAdd();
  driver_.runFor(2.0);
  EXPECT_EQ(navigation_->topViewController(), root_);
  EXPECT_FALSE(screen_->isTiming());
  EXPECT_EQ(loop.scheduledTaskCount(), before);
  EXPECT_TRUE(sentData().isEmpty()) << "a stopped attempt is not sent";
  // With the screen popped, the weak pointer shows whether a timer or a callback still owns it
  // once the test lets go.
  std::weak_ptr<VLVorlaMyPublicFitnessViewController> gone = screen_;
  screen_.reset();
  EXPECT_TRUE(gone.expired()) << "nothing keeps the left screen alive";
}

// Walks through a whole cycle. The screen sends its progress plus one, and only an accepted reply
// moves the progress on, a quarter of the ring at a time. With the third group refused once, the
// progress sent runs 1, 2, 3, 3, 4.
TEST_F(PublicFitnessTest, FourGroupsFillTheRingARefusalRepeatsTheGroupAndTheFourthShowsTheResult) {
  showScreen(15, QStringLiteral("俯卧撑"), {{"progress", 0}, {"numPerGroup", 20}});
  auto panel = screen_->pushUpView();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->pushUpLabel()->text(), QStringLiteral("俯卧撑"));
  EXPECT_EQ(panel->completeProgressView()->percentText(), QStringLiteral("0%"));
  // The stub marks each weekday, so it is the progress alone that hides the badge here.
  EXPECT_TRUE(screen_->middleView()->launchCardButton()->isHidden()) << "progress 0 shows no badge";
  for (qint64 group = 1; group <= 2; ++group) {
    // todayCount is the day's number of repetitions, 20 more per group, which makes the 80 in the
    // final message.
    answerLaunch({{"progress", group}, {"numPerGroup", 20}, {"todayCount", 20 * group}}, 1);
    completeGroup();
    EXPECT_FLOAT_EQ(panel->completeProgressView()->percent(), 0.25f * float(group));
    EXPECT_EQ(screen_->challengeResultalterView(), nullptr);
  }
  EXPECT_EQ(panel->pushUpCountLabel()->text(), QStringLiteral("20个一组(一组需要做四次才能打卡哦！)"));
  EXPECT_TRUE(screen_->middleView()->launchCardButton()->isHidden());
  // A refusal leaves the progress: the same group goes again.
  answerLaunch({{"progress", 2}, {"numPerGroup", 20}}, 0);
  completeGroup();
  EXPECT_TRUE(toasts().contains(QStringLiteral("打卡失败")));
  EXPECT_EQ(screen_->vorlaAddActivityModel().progress, 2);
  driver_.runFor(1.5);  // the toast holds the touches while it shows
  for (qint64 group = 3; group <= 4; ++group) {
    answerLaunch({{"progress", group}, {"numPerGroup", 20}, {"todayCount", 20 * group}}, 1);
    completeGroup();
  }
  EXPECT_EQ(sentData(), (QList<QJsonValue>{groupData(1, 20), groupData(2, 20), groupData(3, 20), groupData(3, 20),
                                           groupData(4, 20)}));
  EXPECT_EQ(panel->completeProgressView()->percentText(), QStringLiteral("100%"));
  ASSERT_NE(screen_->challengeResultalterView(), nullptr);
  EXPECT_EQ(screen_->challengeResultalterView()->messageLabel()->text(),
            QStringLiteral("今日共完成80个俯卧撑，为残疾儿童捐赠0.50元，感谢您奉献的爱心！"));
  EXPECT_FALSE(screen_->middleView()->launchCardButton()->isHidden());
  // Five requests went out and four were accepted; the refused one did not reach the delegate.
  EXPECT_EQ(counter_->count, 4);
  screen_->challengeResultalterView()->dismiss();

  // After the fourth group "完成" asks for a size first; a size chosen then begins a new cycle.
  completeGroup();
  EXPECT_TRUE(toasts().contains(QStringLiteral("请点击右下角按钮，选择组数继续完成")));
  // Still five: at full progress the press is stopped on the screen and nothing is posted.
  EXPECT_EQ(sentData().size(), 5);
  driver_.runFor(1.5);
  screen_->choosePushUpCount();
  ASSERT_TRUE(screen_->choosePushUpCountSheet()->isVisible());
  // Index 2 is the entry for 40, as the label below shows. Having chosen a size, the screen
  // numbers the next group 1 again and not 5.
  screen_->choosePushUpCountSheet()->buttonTapped(2);
  driver_.runFor(0.5);
  EXPECT_EQ(panel->pushUpCountLabel()->text(), QStringLiteral("40个一组(一组需要做四次才能打卡哦！)"));
  EXPECT_EQ(panel->completeProgressView()->percentText(), QStringLiteral("100%")) << "until the next reply";
  answerLaunch({{"progress", 1}, {"numPerGroup", 40}}, 1);
  completeGroup();
  ASSERT_EQ(sentData().size(), 6);
  EXPECT_EQ(sentData().back(), groupData(1, 40));
  EXPECT_EQ(panel->completeProgressView()->percentText(), QStringLiteral("25%"));
}

// With a cycle under way the size belongs to the server. The screen's own 20 is passed over, and
// the next group goes out as progress 2 + 1 = 3 with 30 per group.
TEST_F(PublicFitnessTest, MidCycleTheServersGroupSizeIsSentAndNoOtherCanBeChosen) {
  showScreen(14, QStringLiteral("仰卧起坐"), {{"progress", 2}, {"numPerGroup", 30}});
  auto panel = screen_->pushUpView();
  EXPECT_EQ(panel->pushUpCountLabel()->text(), QStringLiteral("30个一组(一组需要做四次才能打卡哦！)"));
  EXPECT_EQ(screen_->currentCount(), QStringLiteral("20"));
  driver_.tap(panel->choosePushUpCountButton().get());
  EXPECT_TRUE(toasts().contains(QStringLiteral("请完成当前组数四次，再重新选择组数")));
  EXPECT_FALSE(screen_->choosePushUpCountSheet()->isVisible());
  driver_.runFor(1.5);
  answerLaunch({{"progress", 3}, {"numPerGroup", 30}}, 1);
  completeGroup();
  ASSERT_EQ(sentData().size(), 1);
  EXPECT_EQ(sentData().back(), groupData(3, 30));
}

// At progress 0 no cycle is under way, so the page's 30 does not bind and the screen's own 20 is
// sent. This is the counterpart of the mid-cycle rule above.
TEST_F(PublicFitnessTest, AtTheStartOfACycleTheSizeChosenHereIsSent) {
  showScreen(14, QStringLiteral("仰卧起坐"), {{"progress", 0}, {"numPerGroup", 30}});
  // Cancelling the sheet changes nothing.
  screen_->choosePushUpCount();
  screen_->choosePushUpCountSheet()->buttonTapped(screen_->choosePushUpCountSheet()->cancelButtonIndex());
  EXPECT_EQ(screen_->currentCount(), QStringLiteral("20"));
  answerLaunch({{"progress", 1}, {"numPerGroup", 20}}, 1);
  completeGroup();
  ASSERT_EQ(sentData().size(), 1);
  EXPECT_EQ(sentData().back(), groupData(1, 20)) << "the size of this screen, not the last cycle's";
}

// Server numbers that become integers are held to their field: the best time to what its label can show, a
// group size to a 32-bit count; never garbage or a negative figure.
TEST_F(PublicFitnessTest, HostileBestTimesAndGroupSizesAreHeldToTheirFields) {
  const struct {
    // The field is a JSON value so that a case can be a number or a text. Results are held between
    // 0 and 359999, which is 59:59:99; a text that is no number counts as 0. 6123 lies within the
    // range and reads as 61.23 seconds, 01:01:23.
    QJsonValue topRecord;
    const char* shown;
    qint64 kept;
  } bests[] = {{1e300, "59:59:99", 359999}, {"1e999", "59:59:99", 359999}, {-5, "00:00:00", 0},
               {1e10, "59:59:99", 359999},  {"nan", "00:00:00", 0},        {6123, "01:01:23", 6123}};
  for (const auto& best : bests) {
    SCOPED_TRACE(best.shown);
    showScreen(13, QStringLiteral("平板支撑"), {{"topRecord", best.topRecord}});
    EXPECT_EQ(screen_->behindView()->heighestRecordLabel()->text(),
              QStringLiteral("最高纪录 ") + QString::fromLatin1(best.shown));
    EXPECT_EQ(screen_->topRecord(), best.kept);
  }

  // 1e10 does not fit a 32-bit count and is held to 2147483647. Progress 2 is mid-cycle, so the
  // held size is also what the next group sends.
  showScreen(14, QStringLiteral("仰卧起坐"), {{"progress", 2}, {"numPerGroup", 1e10}});
  EXPECT_EQ(screen_->pushUpView()->pushUpCountLabel()->text(),
            QStringLiteral("2147483647个一组(一组需要做四次才能打卡哦！)"));
  answerLaunch({{"progress", 3}, {"numPerGroup", 30}}, 1);
  completeGroup();
  ASSERT_EQ(sentData().size(), 1);
  EXPECT_EQ(sentData().back(), groupData(3, 2147483647));
}

// A logout on "我" with the screen open: the check-in asks for a login instead of going out for user -1.
TEST_F(PublicFitnessTest, ALoggedOutCheckInMeetsTheLoginScreenAndSendsNothing) {
  showScreen(14, QStringLiteral("仰卧起坐"), {{"progress", 0}, {"numPerGroup", 30}});
  // The shared login is swapped while the screen is open, so the login has to be looked up at the
  // press and not remembered from the opening.
  VLLoginSingle::newinstanceWith(std::make_shared<VLLoginSingle>());
  completeGroup();
  EXPECT_TRUE(sentData().isEmpty());
  EXPECT_TRUE(std::dynamic_pointer_cast<VL_RegisterAndLoginViewController>(navigation_->presentedViewController()));
}

// Activity 16 stands for the whole screen: route() opens it at 13 under the plank's title and not
// under the name passed in. routeJoined() keeps the activity it is given, here 15.
TEST_F(PublicFitnessTest, ActivitySixteenOpensTheScreenAtThePlankAndMyActivitiesAtTheRowsExercise) {
  // The router makes and pushes the screen itself, so the stack is built by hand and not by
  // showScreen().
  root_ = std::make_shared<UIViewController>();
  navigation_ = std::make_shared<UINavigationController>(root_);
  driver_.show(navigation_);
  ASSERT_TRUE(VLVorlaAddActivityRouter::route(*root_, 16, QStringLiteral("全民健身"), true));
  driver_.runFor(1.0);
  auto fromDetail = std::dynamic_pointer_cast<VLVorlaMyPublicFitnessViewController>(navigation_->topViewController());
  ASSERT_NE(fromDetail, nullptr);
  EXPECT_EQ(fromDetail->activityID(), 13);
  EXPECT_EQ(fromDetail->titleButton()->titleForState(UIControlState::Normal), QStringLiteral("平板支撑"));
  EXPECT_TRUE(fromDetail->whetherFromActivityDetailEnter());
  EXPECT_NE(fromDetail->behindView(), nullptr);
  navigation_->popToRootViewControllerAnimated(false);
  ASSERT_TRUE(VLVorlaAddActivityRouter::routeJoined(*root_, 15, QStringLiteral("俯卧撑"), counter_));
  driver_.runFor(1.0);
  auto mine = std::dynamic_pointer_cast<VLVorlaMyPublicFitnessViewController>(navigation_->topViewController());
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(mine->activityID(), 15);
  EXPECT_FALSE(mine->whetherFromActivityDetailEnter());
  EXPECT_NE(mine->pushUpView(), nullptr);
  // Takes the answers still on their way, so that none is left on the shared loop for a later
  // test.
  waitForAnswers();
}

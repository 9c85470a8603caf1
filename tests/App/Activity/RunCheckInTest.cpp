/*
 * Follows a run check-in from accelerometer samples to the posted step count. A replayed recording
 * feeds the step detector, the stepping screen counts, and stopping hands the count to the run
 * screen, which posts it when it appears again. Steps that could not be delivered are kept per
 * user and activity and join that user's next check-in. The detectors and the login are shared by
 * the process, so the fixture sets them up for each test. Separate tests check the digit reversal,
 * the limits of the totals and the scrolling strip.
 */
#include "ActivitySession.h"
#include "Account/VL_RegisterAndLoginViewController.h"
#include "VLVorlaMyActivityStepingViewControllerTestAPI.h"
#include "VLVorlaMyActivityBehindViewTestAPI.h"
#include "Activity/Motion/PdMotionDetector.h"
#include "Activity/Motion/PdStepDetector.h"
#include "Activity/VLUnsentRunSteps.h"
#include "Activity/VLVorlaAddActivityModel.h"
#include "Activity/VLVorlaLaunchSucceedDelegate.h"
#include "Activity/VLVorlaMyActivityBehindMSCView.h"
#include "Activity/VLVorlaMyActivityBehindView.h"
#include "Activity/VLVorlaMyActivityStepingBackgrounView.h"
#include "Activity/VLVorlaMyActivityStepingViewController.h"
#include "Activity/VLVorlaMyActivityViewController.h"
#include "Activity/VLVorlaMyPublicFitnessAlterView.h"
#include "Activity/VorlaMyActivityScrollNumView.h"

#include "DevServerFixture.h"
#include "DevServerReply.h"
#include "Device/AccelerometerReplaySource.h"
#include "Device/CMMotionManager.h"
#include "Device/TimedRecording.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLRoutes.h"
#include "ScreenDriver.h"
#include "TestResets.h"
#include "UIKit/ProgressHUD.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScrollView.h"
#include "UIKit/UIViewController.h"

#include <QJsonDocument>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// 11 is the activity that showScreen() opens and 9002 the user that SetUp() logs in; all three
// places have to agree.
const QString kRunPagePath = DevServer::shortBasePath() + "/activity/activityPage/11/9002";
const QString kRunLaunchPath = DevServer::shortBasePath() + "/activity/launch";

class RunLaunchCounter : public VLVorlaLaunchSucceedDelegate {
public:
  void launchSucceed() override { ++count; }
  int count = 0;
};

// todaySteps is 0 when the screen opens and 37 in a launch reply, so a label that changes to 37
// shows that the reply's figures were taken over.
QJsonObject runPage(double todaySteps) {
  return {
      {"days", 2},        {"coin", 20},         {"money", 0.5},     {"moneyCount", 1.0}, {"currStepNumber", todaySteps},
      {"mileCount", 2.5}, {"stepsCount", 3571}, {"calorie", 142.8}, {"todayCount", 1.05}};
}

// A sample beyond 1.2 g every `stepEvery` samples, quiet ones between (the detector samples five times a second).
QByteArray stepsEvery(int stepEvery, int seconds) {
  QByteArray text;
  for (int i = 0; i < 5 * seconds; ++i) {
    // Each line holds the time and the three axes. The strong sample has a magnitude of about
    // 1.503 g and the quiet one exactly 1 g, on either side of the 1.2 g limit.
    text += QByteArray::number(i * 0.2) + (i % stepEvery == 0 ? ",0.1,-1.5,0.0\n" : ",0.0,-1.0,0.0\n");
  }
  return text;
}

void replayWalk(const QByteArray& recording) {
  // The recording is copied into the factory, which may run after this function has returned. The
  // factory is set before the manager is made, so that the detector's new manager can take its
  // source from it.
  CMMotionManager::setSourceFactory([recording] {
    return std::make_shared<AccelerometerReplaySource>(
        AccelerometerReplaySource::parse(TimedRecording::parse(recording)));
  });
  PdStepDetector::sharedInstance().setMotionManager(std::make_shared<CMMotionManager>());
}

class RunCheckInTest : public DevServerFixture {
protected:
  void SetUp() override {
    Settings::setValue(QStringLiteral("serverRoot"), rootUrl());
    logInActivityUser(9002);
    // One strong sample a second for a minute. A test that wants faster steps calls replayWalk()
    // again before it opens the stepping screen.
    replayWalk(stepsEvery(5, 60));
  }
  // The detectors are singletons, so one left running would go on into the next test. The empty
  // factory lets go of the recording.
  void TearDown() override {
    PdStepDetector::sharedInstance().stopDetection();
    PdMotionDetector::sharedInstance().stopDetection();
    CMMotionManager::setSourceFactory({});
  }

  void showScreen() {
    server().setOverride(kRunPagePath, DevServerReply::json(runPage(0)));
    screen_ = std::make_shared<VLVorlaMyActivityViewController>();
    screen_->setActivityID(11);
    screen_->setActivityName(QStringLiteral("Vorla公益跑"));
    screen_->setDelegate(counter_);
    navigation_ = std::make_shared<UINavigationController>(screen_);
    driver_.show(navigation_);
    // days is 2 in runPage(), which tells that the stubbed page has arrived.
    RunLoop::main().runUntil([&] { return screen_->vorlaAddActivityModel().days == 2; }, 5);
    driver_.runFor(0.5);
  }

  std::shared_ptr<VLVorlaMyActivityStepingViewController> startStepping() {
    screen_->startStep();
    driver_.runFor(1.0);
    return screen_->stepingViewController();
  }

  void answerLaunch(int result) {
    QJsonObject answer = runPage(37);
    answer.insert("launchResult", result);
    server().setOverride(kRunLaunchPath, DevServerReply::json(answer));
  }

  // A data field that is absent or not a number reads as 0, so the list still has one entry per
  // request.
  QList<qint64> sentSteps() const {
    QList<qint64> steps;
    for (const auto& request : server().requests(kRunLaunchPath)) {
      steps << QJsonDocument::fromJson(request.body).object().value("data").toInteger();
    }
    return steps;
  }

  QStringList toasts() const {
    QStringList texts;
    for (const auto& subview : screen_->view()->subviews()) {
      if (auto hud = std::dynamic_pointer_cast<ProgressHUD>(subview)) texts << hud->labelText();
    }
    return texts;
  }

  ScreenDriver driver_;
  std::shared_ptr<VLVorlaMyActivityViewController> screen_;
  std::shared_ptr<UINavigationController> navigation_;
  std::shared_ptr<RunLaunchCounter> counter_ = std::make_shared<RunLaunchCounter>();
};

}  // namespace

// The counter puts the units on the left, so the number is mirrored over five places: 123 is 00123
// and becomes 32100. Higher places are lost, which turns 100007 into 00007 and then 70000.
TEST(StepCountDigits, TheFiveLowestDigitsAreReversedForTheUnitsFirstCounter) {
  struct Case {
    qint32 count;
    qint32 shown;
  } const cases[] = {{0, 0}, {10, 1000}, {123, 32100}, {99999, 99999}, {12345, 54321}, {100007, 70000}};
  for (const auto& c : cases)
    EXPECT_EQ(VLVorlaMyActivityStepingViewController::convertStepCount(c.count), c.shown) << c.count;
}

TEST_F(RunCheckInTest, EndingSteppingSendsTheCountOnceRefreshesAndShowsTheResult) {
  replayWalk(stepsEvery(1, 60));
  showScreen();
  EXPECT_EQ(VLVorlaMyActivityBehindViewTestAPI::stepCountLabel(*screen_->behindView())->text(), QStringLiteral("0步"));
  EXPECT_EQ(VLVorlaMyActivityBehindViewTestAPI::mscView(*screen_->behindView())->valueLabels()[0]->text(),
            QStringLiteral("2.500公里"));
  EXPECT_EQ(VLVorlaMyActivityBehindViewTestAPI::mscView(*screen_->behindView())->valueLabels()[1]->text(),
            QStringLiteral("3571步"));
  // The page's 142.8 is cut to 142 and not rounded up.
  EXPECT_EQ(VLVorlaMyActivityBehindViewTestAPI::mscView(*screen_->behindView())->valueLabels()[2]->text(),
            QStringLiteral("142千卡"));
  auto stepping = startStepping();
  ASSERT_EQ(navigation_->topViewController(), stepping);
  RunLoop::main().runUntil([&] { return stepping->stepCount() >= 9; }, 20);
  const qint32 counted = stepping->stepCount();
  EXPECT_GE(counted, 9);
  EXPECT_EQ(VLVorlaMyActivityStepingViewControllerTestAPI::scrollNumView(*stepping)->numberValue(),
            VLVorlaMyActivityStepingViewController::convertStepCount(counted));
  // The reply has to stand before the stop button is tapped, since the check-in then goes out by
  // itself after the pop.
  answerLaunch(1);
  driver_.tap(stepping->backgroundView()->stopButton().get());
  // Steps in the half second before the pop go with the rest.
  RunLoop::main().runUntil([&] { return screen_->challengeResultalterView() != nullptr; }, 5);
  ASSERT_EQ(navigation_->topViewController(), screen_);
  const auto sent = sentSteps();
  ASSERT_EQ(sent.size(), 1);
  EXPECT_GE(sent.front(), counted);
  EXPECT_EQ(sent.front(), screen_->stepCount());
  EXPECT_EQ(counter_->count, 1);
  // The 37 is the server's day total from the reply, not the count made on the stepping screen.
  EXPECT_EQ(VLVorlaMyActivityBehindViewTestAPI::stepCountLabel(*screen_->behindView())->text(), QStringLiteral("37步"));
  driver_.runFor(1.0);
  EXPECT_EQ(sentSteps().size(), 1) << "the hand-back is sent once";
}

TEST_F(RunCheckInTest, LeavingSteppingStopsItsTimerAndSensorsAndTheNextVisitStartsAtZero) {
  showScreen();
  auto stepping = startStepping();
  RunLoop::main().runUntil([&] { return stepping->stepCount() > 0; }, 20);
  EXPECT_TRUE(PdStepDetector::sharedInstance().isDetecting());
  EXPECT_TRUE(PdMotionDetector::sharedInstance().isDetecting());
  EXPECT_TRUE(stepping->backgroundView()->isScrolling());
  const qint32 beforeStaying = stepping->stepCount();
  EXPECT_GT(beforeStaying, 0);
  stepping->popVorlaAdd();
  // Button 1 stays and button 0 leaves. The handler is called directly, so the alert has to be
  // dismissed by hand afterwards.
  stepping->clickedButtonAtIndex(*stepping->leaveAlert(), 1);  // "留下"
  stepping->leaveAlert()->dismissWithClickedButtonIndex(1, false);
  RunLoop::main().runUntil([&] { return stepping->stepCount() > beforeStaying; }, 20);
  EXPECT_EQ(navigation_->topViewController(), stepping);
  EXPECT_GT(stepping->stepCount(), beforeStaying) << "staying keeps counting";
  stepping->popVorlaAdd();
  ASSERT_TRUE(stepping->leaveAlert()->isVisible());
  stepping->clickedButtonAtIndex(*stepping->leaveAlert(), 0);  // "离开"
  stepping->leaveAlert()->dismissWithClickedButtonIndex(0, false);
  driver_.runFor(1.0);
  ASSERT_EQ(navigation_->topViewController(), screen_);
  EXPECT_FALSE(PdStepDetector::sharedInstance().isDetecting());
  EXPECT_FALSE(PdMotionDetector::sharedInstance().isDetecting());
  EXPECT_FALSE(stepping->backgroundView()->isScrolling());
  const qint32 position = stepping->backgroundView()->position();
  driver_.runFor(2.0);
  EXPECT_EQ(stepping->backgroundView()->position(), position) << "the strip stands still off screen";
  EXPECT_TRUE(sentSteps().isEmpty()) << "leaving hands nothing back";

  screen_->startStep();
  // Because the same screen is used again, starting has to clear its count and its digits;
  // otherwise the steps of the last visit would be counted once more.
  EXPECT_EQ(screen_->stepingViewController(), stepping) << "one stepping screen serves every visit";
  EXPECT_EQ(stepping->stepCount(), 0);
  EXPECT_EQ(VLVorlaMyActivityStepingViewControllerTestAPI::scrollNumView(*stepping)->numberValue(), 0);
  EXPECT_EQ(stepping->backgroundView()->pictureViews().size(), 3u);
}

// The 120 steps that met an error are added to the next 30, so the two requests carry 120 and 150.
// An accepted reply then brings the unsent count to 0.
TEST_F(RunCheckInTest, StepsOfAFailedCheckInGoWithTheNextOne) {
  showScreen();
  server().setOverride(kRunLaunchPath, DevServerReply::error(500));
  // Imitates the return from the stepping screen. viewWillAppear() is what sends, so the count and
  // the flag have to be set before it.
  screen_->setStepCount(120);
  screen_->setWhetherFromStopStepBack(true);
  screen_->viewWillAppear(false);
  RunLoop::main().runUntil([&] { return !toasts().isEmpty(); }, 5);
  EXPECT_EQ(toasts(), QStringList{QStringLiteral("请检查网络设置")});
  EXPECT_EQ(screen_->unsentStepCount(), 120);
  answerLaunch(1);
  screen_->launchCardSendToServer(30);
  RunLoop::main().runUntil([&] { return screen_->challengeResultalterView() != nullptr; }, 5);
  EXPECT_EQ(sentSteps(), (QList<qint64>{120, 150}));
  EXPECT_EQ(screen_->unsentStepCount(), 0);
  EXPECT_EQ(counter_->count, 1);
}

// The user leaves the run screen while its check-in is on the way: a failure that comes later still keeps the
// steps, and a success still tells the opener.
TEST_F(RunCheckInTest, ACheckInAnsweredAfterTheScreenWasLeftStillKeepsOrReportsItsSteps) {
  QJsonObject accepted = runPage(37);
  accepted.insert("launchResult", 1);
  // Each case gives the reply, the steps still unsent afterwards and the number of times the
  // opener is told.
  const std::tuple<DevServerReply, qint64, int> cases[] = {{DevServerReply::error(500), 120, 0},
                                                           {DevServerReply::json(accepted), 0, 1}};
  for (const auto& [reply, kept, told] : cases) {
    showScreen();
    server().setOverride(kRunLaunchPath, reply);
    // counter_ serves both cases, so only the difference counts.
    const int toldBefore = counter_->count;
    screen_->setStepCount(120);
    screen_->setWhetherFromStopStepBack(true);
    screen_->viewWillAppear(false);
    const std::weak_ptr<VLVorlaMyActivityViewController> left = screen_;
    // Showing another controller and dropping both pointers leaves the check-in under way as the
    // reason for the screen to live on.
    driver_.show(std::make_shared<UIViewController>());
    navigation_.reset();
    screen_.reset();
    RunLoop::main().runUntil([&] { return left.expired(); }, 5);
    EXPECT_TRUE(left.expired()) << "the screen goes once its check-in is answered";
    EXPECT_EQ(VLUnsentRunSteps::count(9002, 11), kept);
    EXPECT_EQ(counter_->count - toldBefore, told);
    // The store outlives the screen, so the 120 steps kept by the first case are taken out before
    // they can join the next one.
    VLUnsentRunSteps::take(9002, 11);
  }
}

// A logout on "我" with the run screen open: the steps neither go out as user -1 nor get lost; they wait, past
// the screen's end, for their own user's next check-in, and never go out under another user's id.
TEST_F(RunCheckInTest, StepsEndedAfterALogoutWaitForTheirUserBeyondTheScreen) {
  showScreen();
  VLLoginSingle::newinstanceWith(std::make_shared<VLLoginSingle>());
  screen_->setStepCount(80);
  screen_->setWhetherFromStopStepBack(true);
  screen_->viewWillAppear(false);
  driver_.runFor(1.0);
  EXPECT_TRUE(std::dynamic_pointer_cast<VL_RegisterAndLoginViewController>(navigation_->presentedViewController()));
  EXPECT_TRUE(sentSteps().isEmpty());
  navigation_->dismissViewControllerAnimated(false);
  screen_.reset();
  navigation_.reset();
  driver_.runFor(0.5);

  answerLaunch(1);
  // The 80 steps belong to user 9002. User 9003 sends just the new 10, then 9002 sends 10 + 80 =
  // 90, and the last visit sends 10 again because the kept steps were handed over once.
  const struct {
    qint64 user;
    qint64 expected;
  } visits[] = {{9003, 10}, {9002, 90}, {9002, 10}};
  for (const auto& visit : visits) {
    SCOPED_TRACE(visit.user);
    logInActivityUser(visit.user);
    showScreen();
    answerLaunch(1);
    // Requests pile up over the visits, so the wait is for one more than before.
    const int before = sentSteps().size();
    screen_->launchCardSendToServer(10);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return sentSteps().size() == before + 1; }, 5));
    EXPECT_EQ(sentSteps().last(), visit.expected);
    EXPECT_EQ(screen_->unsentStepCount(), 0);
    driver_.runFor(0.5);
  }
}

// Totals are held between 0 and 2147483647, and fractions are cut, so 12345.9 shows 12345. In C++
// the conversion of a double outside the integer's range is undefined, which is why the limit has
// to be applied before it.
TEST(RunTotals, StepAndCalorieTotalsBeyond32BitsShowTheLargestCountNotGarbage) {
  VLVorlaMyActivityBehindView totals(CGRect(0, 0, 375, 200));
  const struct {
    double value;
    const char* steps;
    const char* calories;
  } cases[] = {{3e9, "2147483647步", "2147483647千卡"},
               {1e300, "2147483647步", "2147483647千卡"},
               {-7, "0步", "0千卡"},
               {12345.9, "12345步", "12345千卡"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    totals.setBehindView(0, 0, c.value, c.value);
    EXPECT_EQ(VLVorlaMyActivityBehindViewTestAPI::mscView(totals)->valueLabels()[1]->text(),
              QString::fromUtf8(c.steps));
    EXPECT_EQ(VLVorlaMyActivityBehindViewTestAPI::mscView(totals)->valueLabels()[2]->text(),
              QString::fromUtf8(c.calories));
  }
}

// The refusing reply carries 37 steps as well, yet the label stays at 0: figures are taken from an
// accepted reply only. A refusal also has its own toast, different from the one for a failed
// request.
TEST_F(RunCheckInTest, ARefusedCheckInChangesNothing) {
  showScreen();
  answerLaunch(0);
  screen_->launchCardSendToServer(0);
  RunLoop::main().runUntil([&] { return !toasts().isEmpty(); }, 5);
  EXPECT_EQ(toasts(), QStringList{QStringLiteral("打卡失败")});
  EXPECT_FALSE(screen_->challengeResultalterView());
  EXPECT_EQ(VLVorlaMyActivityBehindViewTestAPI::stepCountLabel(*screen_->behindView())->text(), QStringLiteral("0步"));
  EXPECT_EQ(counter_->count, 0);
}

// The content is 10000 wide and the view 10, so the pan starts at the right end, 10000 - 10 =
// 9990, and moves 5 to the left per call.
TEST(SteppingStrip, ThePanFallsFiveAPointsTickAndTurnsOnlyPastAnEnd) {
  auto strip = std::make_shared<VLVorlaMyActivityStepingBackgrounView>(CGRect(0, 0, 10, 100));
  EXPECT_EQ(strip->position(), 9990);
  EXPECT_EQ(strip->scrollView()->contentSize().width(), 10000);
  strip->scroll();
  EXPECT_EQ(strip->position(), 9985);
  EXPECT_EQ(strip->direction(), -5);
  // With the call above this makes 1998 steps of 5, exactly the 9990 points to the left end. The
  // next call still goes on to -5, and only the one after it moves back.
  for (int i = 0; i < 1997; ++i) strip->scroll();
  EXPECT_EQ(strip->position(), 0);
  strip->scroll();
  EXPECT_EQ(strip->position(), -5) << "the turn waits until the pan passed the end";
  strip->scroll();
  EXPECT_EQ(strip->position(), 0);
  EXPECT_EQ(strip->direction(), 5);
}

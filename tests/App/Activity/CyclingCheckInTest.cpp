/*
 * Drives the cycling check-in screen against a local server whose replies each test sets: typing a
 * distance, submitting it, the daily limit, refusals, the keyboard and sharing. The fixture logs
 * in user 9001 and shows the screen for activity 12, and the two request paths carry or expect
 * those same numbers. A test usually shows the screen with a page reply, sets the reply to the
 * launch request, enters text and submits. It then reads the outcome from the panel, the toasts,
 * the delegate's count and the requests the server received.
 */
#include "ActivitySession.h"
#include "Activity/VLVorlaAddActivityModel.h"
#include "Activity/VLVorlaLaunchSucceedDelegate.h"
#include "Activity/VLVorlaMyActivityMiddleView.h"
#include "Activity/VLVorlaMyCyclingView.h"
#include "Activity/VLVorlaMyCyclingViewController.h"
#include "Activity/VLVorlaMyPublicFitnessAlterView.h"

#include "Account/VL_RegisterAndLoginViewController.h"
#include "DevServerFixture.h"
#include "DevServerReply.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLRoutes.h"
#include "Other/VLShareView.h"
#include "Other/VLWhetherReachableModel.h"
#include "Other/VLVorlaTextFieldView.h"
#include "ScreenDriver.h"
#include "TestEnvironment.h"
#include "TestResets.h"
#include "UIKit/Keyboard.h"
#include "UIKit/ProgressHUD.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "VLVorlaMyCyclingViewControllerTestAPI.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

const QString kPagePath = DevServer::shortBasePath() + "/activity/activityPage/12/9001";
const QString kLaunchPath = DevServer::shortBasePath() + "/activity/launch";

class LaunchCounter : public VLVorlaLaunchSucceedDelegate {
public:
  void launchSucceed() override { ++count; }
  int count = 0;
};

// Builds the page reply with today's distance and a mark for today alone. Qt counts Monday as 1
// and Sunday as 7, so one less gives the index into the names: a Wednesday gives 2, hence "WED".
// The date is the run loop's, so a test that moves it must do so before calling this if the mark
// is to follow.
QJsonObject cyclingPage(double today, int todaysMark = 0) {
  QJsonObject page{{"days", 3}, {"coin", 30}, {"currMileNumber", today}, {"mileCount", 120.5}};
  const char* names[] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
  const int todayIndex = RunLoop::main().currentDate().toLocalTime().date().dayOfWeek() - 1;
  for (int i = 0; i < 7; ++i) page.insert(QString::fromLatin1(names[i]), i == todayIndex ? todaysMark : 0);
  return page;
}

class CyclingCheckInTest : public DevServerFixture {
protected:
  void SetUp() override {
    Settings::setValue(QStringLiteral("serverRoot"), rootUrl());
    logInActivityUser(9001);
  }

  // The reply has to be in place before the screen is shown, since showing it starts the load. The
  // wait ends when the model holds the streak of 3, so the tests start from a loaded record.
  std::shared_ptr<VLVorlaMyCyclingViewController> showScreen(const QJsonObject& page) {
    server().setOverride(kPagePath, DevServerReply::json(page));
    screen_ = std::make_shared<VLVorlaMyCyclingViewController>();
    screen_->setActivityID(12);
    screen_->setActivityName(QStringLiteral("校园骑行"));
    screen_->setDelegate(counter_);
    driver_.show(std::make_shared<UINavigationController>(screen_));
    // Every sample page has a streak of 3 days.
    RunLoop::main().runUntil([&] { return screen_->vorlaAddActivityModel().days == 3; }, 5);
    driver_.runFor(0.5);
    return screen_;
  }

  // Sets the field's text directly, without focus or keyboard; the test with the number pad up
  // types through the driver instead.
  void type(const QString& text) { VLVorlaMyCyclingViewControllerTestAPI::cyclingView(*screen_)->inputMyMileageTextField()->setText(text); }

  // Collects the labels of the progress views lying directly in the screen's view at this moment.
  // A message that has already been removed is not found, so the tests ask right after the submit
  // or poll.
  QStringList toasts() const {
    QStringList texts;
    for (const auto& subview : screen_->view()->subviews()) {
      if (auto hud = std::dynamic_pointer_cast<ProgressHUD>(subview)) texts << hud->labelText();
    }
    return texts;
  }

  int launches() const { return server().requestCount(kLaunchPath); }

  ScreenDriver driver_;
  std::shared_ptr<VLVorlaMyCyclingViewController> screen_;
  std::shared_ptr<LaunchCounter> counter_ = std::make_shared<LaunchCounter>();
};

}  // namespace

TEST_F(CyclingCheckInTest, AnAcceptedCheckInRefreshesTheScreenShowsTheAlertAndTellsTheOpener) {
  showScreen(cyclingPage(0));
  EXPECT_EQ(VLVorlaMyCyclingViewControllerTestAPI::cyclingView(*screen_)->mileageCountLabel()->text(), QStringLiteral("0公里"));
  EXPECT_EQ(VLVorlaMyCyclingViewControllerTestAPI::cyclingView(*screen_)->totalMileageCountLabel()->text(), QStringLiteral("120.5公里"));
  EXPECT_FALSE(VLVorlaMyCyclingViewControllerTestAPI::cyclingView(*screen_)->showsCheckedIn());
  driver_.saveScreenshot(QStringLiteral("activity-cycling.png"));
  // The reply to a check-in is built as a whole page plus "launchResult", so the screen can
  // refresh from it without loading the page again.
  QJsonObject after = cyclingPage(12.5, 1);
  after.insert("launchResult", 1);
  server().setOverride(kLaunchPath, DevServerReply::json(after));
  type(QStringLiteral("12.5"));
  driver_.tap(VLVorlaMyCyclingViewControllerTestAPI::cyclingView(*screen_)->submitButton().get());
  RunLoop::main().runUntil([&] { return screen_->challengeResultalterView() != nullptr; }, 5);
  const auto sent = server().requests(kLaunchPath);
  ASSERT_EQ(sent.size(), 1);
  // The typed text must arrive as the number 12.5, not as a string, and the user must be the one
  // who is logged in.
  EXPECT_EQ(QJsonDocument::fromJson(sent.front().body).object(),
            (QJsonObject{{"activityId", 12}, {"userId", 9001}, {"data", 12.5}}));
  ASSERT_TRUE(screen_->challengeResultalterView());
  EXPECT_EQ(counter_->count, 1);
  EXPECT_TRUE(VLVorlaMyCyclingViewControllerTestAPI::cyclingView(*screen_)->showsCheckedIn());
  EXPECT_TRUE(VLVorlaMyCyclingViewControllerTestAPI::cyclingView(*screen_)->inputMyMileageTextField()->text().isEmpty());
  EXPECT_EQ(VLVorlaMyCyclingViewControllerTestAPI::cyclingView(*screen_)->mileageCountLabel()->text(), QStringLiteral("12.5公里"));
  EXPECT_FALSE(screen_->middleView()->launchCardButton()->isHidden());
  driver_.runFor(1.0);
  driver_.saveScreenshot(QStringLiteral("activity-cycling-result.png"));
}

// The input and "提交" lie on the panel's white sheet, 60 points under the icon: "总里程数" starts at the icon's
// bottom, the total 10 under it, the field 10 under that.
TEST(CyclingPanel, TheInputAndSubmitLieOnTheWhiteSheet) {
  for (const double screenHeight : {568.0, 667.0, 736.0}) {
    SCOPED_TRACE(screenHeight);
    // The panel's height follows the screen's: for 568 it is 0.37 * 568 + 30 = 240.16, which
    // leaves a sheet of 220.16. The smallest screen is thus the tightest fit for the field and the
    // button.
    const CGRect frame(0, 0, 375, 0.37 * screenHeight + 30);
    VLVorlaMyCyclingView panel(frame);
    const CGRect sheet = panel.subviews().front()->frame();
    const CGRect field = panel.inputMyMileageTextField()->frame();
    const CGRect submit = panel.submitButton()->frame();
    EXPECT_EQ(sheet, CGRect(0, 0, frame.width(), frame.height() - 20));
    EXPECT_DOUBLE_EQ(field.y(), panel.todayMileageImageView()->frame().bottom() + 60);
    EXPECT_LE(field.bottom(), sheet.bottom());
    EXPECT_LE(submit.bottom(), sheet.bottom());
    EXPECT_EQ(submit.y(), field.y());
  }
}

TEST_F(CyclingCheckInTest, TheDailyLimitHoldsAcrossTwoQuickSubmitsAndStartsAgainTheNextDay) {
  // With 75 km on record, 6 more make 81 and are refused, while 5 more make exactly 80 and pass.
  showScreen(cyclingPage(75));
  DevServerReply slow = DevServerReply::json(QJsonObject{{"launchResult", 1}, {"currMileNumber", 80}});
  // The delay keeps the first accepted check-in unanswered while the second is submitted. The
  // record still says 75 then, so the limit holds only if the distance on its way is counted too:
  // 75 + 5 + 5 = 85.
  slow.delay = 0.3;
  server().setOverride(kLaunchPath, slow);
  type(QStringLiteral("6"));
  screen_->submit();
  EXPECT_TRUE(toasts().contains(QStringLiteral("您今日的总里程已经超过80km")));
  EXPECT_EQ(VLVorlaMyCyclingViewControllerTestAPI::cyclingView(*screen_)->inputMyMileageTextField()->text(), QStringLiteral("6")) << "the text stays";
  type(QStringLiteral("5"));
  screen_->submit();  // exactly 80: accepted
  type(QStringLiteral("5"));
  screen_->submit();  // the first is not answered yet: 85 together
  RunLoop::main().runUntil([&] { return counter_->count == 1; }, 5);
  // One request in all: neither the 6 km nor the second 5 km reached the server.
  EXPECT_EQ(launches(), 1);
  EXPECT_EQ(screen_->vorlaAddActivityModel().currMileNumber, 80);

  // The next day the server's figure for yesterday no longer counts.
  RunLoop::main().setCurrentDate(RunLoop::main().currentDate().addDays(1));
  // Added to yesterday's 80 this would make 110 and be refused, so a second request shows that the
  // count began anew.
  type(QStringLiteral("30"));
  screen_->submit();
  RunLoop::main().runUntil([&] { return launches() == 2; }, 5);
  EXPECT_EQ(launches(), 2);
}

TEST_F(CyclingCheckInTest, OnlyAPositiveNumberIsSent) {
  showScreen(cyclingPage(0));
  // The empty text has a message of its own; the other inputs share one. "12km" is refused as a
  // whole, not read as 12.
  const std::pair<QString, QString> refused[] = {{"", "输入不能为空"},
                                                 {"abc", "请输入大于0的里程数"},
                                                 {"-5", "请输入大于0的里程数"},
                                                 {"0", "请输入大于0的里程数"},
                                                 {"12km", "请输入大于0的里程数"}};
  for (const auto& [text, message] : refused) {
    type(text);
    screen_->submit();
    EXPECT_TRUE(toasts().contains(message)) << text.toStdString();
  }
  // Gives a request sent by mistake the time to arrive before the count is compared with zero.
  driver_.runFor(0.5);
  EXPECT_EQ(launches(), 0);
}

TEST_F(CyclingCheckInTest, ALoggedOutUserMeetsTheLoginScreenInsteadOfACheckInForMinusOne) {
  showScreen(cyclingPage(0));
  // The session is replaced only after the page has loaded for user 9001, so the submit itself has
  // to notice that nobody is logged in.
  VLLoginSingle::newinstanceWith(std::make_shared<VLLoginSingle>());
  type(QStringLiteral("10"));
  screen_->submit();
  driver_.runFor(1.0);
  EXPECT_TRUE(std::dynamic_pointer_cast<VL_RegisterAndLoginViewController>(
      screen_->navigationController()->presentedViewController()));
  EXPECT_EQ(launches(), 0);
}

TEST_F(CyclingCheckInTest, ARefusedOrFailedCheckInKeepsTheTextAndTheRecord) {
  showScreen(cyclingPage(10));
  // A reply that arrives but lacks "launchResult" counts as a refused check-in, even though it
  // carries a new distance of 50. The server error gives the network message instead.
  const std::pair<DevServerReply, QString> cases[] = {
      {DevServerReply::json(QJsonObject{{"currMileNumber", 50}}), "打卡失败"},
      {DevServerReply::error(500), "请检查网络设置"}};
  for (const auto& [reply, message] : cases) {
    server().setOverride(kLaunchPath, reply);
    // The server's count runs on through both cases, so each compares with its own starting value.
    const int before = launches();
    type(QStringLiteral("20"));
    screen_->submit();
    // A lambda cannot capture a structured binding before C++20, so the message is copied into a
    // plain variable for the wait below.
    const QString expected = message;
    RunLoop::main().runUntil([&] { return toasts().contains(expected); }, 5);
    EXPECT_TRUE(toasts().contains(expected));
    EXPECT_EQ(launches(), before + 1);
    EXPECT_EQ(VLVorlaMyCyclingViewControllerTestAPI::cyclingView(*screen_)->inputMyMileageTextField()->text(), QStringLiteral("20"));
    // Still the 10 km of the loaded page: neither the 50 in the refused reply nor the typed 20 may
    // get into the record.
    EXPECT_EQ(screen_->vorlaAddActivityModel().currMileNumber, 10);
  }
  EXPECT_EQ(counter_->count, 0);
}

TEST_F(CyclingCheckInTest, TheScreenRisesWithTheKeyboardAndATapLowersIt) {
  showScreen(cyclingPage(0));
  const CGFloat top = screen_->view()->frame().y();
  auto field = VLVorlaMyCyclingViewControllerTestAPI::cyclingView(*screen_)->inputMyMileageTextField();
  ASSERT_TRUE(field->becomeFirstResponder());
  driver_.runFor(1.0);
  // The whole view moves up by the height of the number pad, measured from where it stood before
  // the field took focus.
  EXPECT_EQ(screen_->view()->frame().y(), top - Keyboard::heightForKeyboardType(UIKeyboardType::NumberPad));
  driver_.tap(VLVorlaMyCyclingViewControllerTestAPI::cyclingView(*screen_)->totalMileageCountLabel().get());
  driver_.runFor(1.0);
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_EQ(screen_->view()->frame().y(), 0);
}

// With the number pad up, the first tap on "提交" sends the check-in, and the keyboard goes down as well.
TEST_F(CyclingCheckInTest, WithTheNumberPadUpTheFirstTapOnSubmitSends) {
  showScreen(cyclingPage(0));
  auto panel = VLVorlaMyCyclingViewControllerTestAPI::cyclingView(*screen_);
  auto field = panel->inputMyMileageTextField();
  ASSERT_TRUE(field->becomeFirstResponder());
  driver_.runFor(1.0);
  ASSERT_TRUE(driver_.type(QStringLiteral("12.5")));
  driver_.tap(panel->submitButton().get());
  // The tap must do two things at once: send the request, and end the editing, which the lines
  // after it check.
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return launches() == 1; }, 5));
  driver_.runFor(1.0);
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_EQ(screen_->view()->frame().y(), 0);
}

TEST_F(CyclingCheckInTest, ASuccessfulShareIsRecordedOnlyOnceTodaysCheckInIsDone) {
  const QString record = DevServer::shortBasePath() + "/activity/recordShareLaunchCardInfo/12/9001";
  // Sharing asks whether the network can be reached, so the answer is fixed here. The question is
  // static and would outlast the test, which is why the last line clears it again.
  VLWhetherReachableModel::setReachabilityQuestion([] { return true; });
  showScreen(cyclingPage(0));
  screen_->share();
  driver_.runFor(0.5);
  ASSERT_TRUE(VLShareView::shareInstance()->shareSuccess());
  // Calling the stored callback stands for a share that succeeded, with no outside application
  // involved.
  VLShareView::shareInstance()->shareSuccess()(true);
  // A zero count proves something only once no work is left under way, hence the wait before it.
  ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut()) << "a record it sent would be answered";
  EXPECT_EQ(server().requestCount(record), 0) << "no check-in yet today";

  // The first share view is closed before the check-in, so that the later share starts from a
  // closed one.
  VLShareView::shareInstance()->cancelBtnAction();
  driver_.runFor(0.5);
  QJsonObject after = cyclingPage(10, 1);
  after.insert("launchResult", 1);
  server().setOverride(kLaunchPath, DevServerReply::json(after));
  type(QStringLiteral("10"));
  screen_->submit();
  RunLoop::main().runUntil([&] { return screen_->challengeResultalterView() != nullptr; }, 5);
  driver_.runFor(1.0);
  // Called on the screen as the alert's delegate, with the index its share button reports. It
  // opens the share view again, this time with today's check-in done, so the same callback now
  // leads to one record.
  screen_->didClickButtonAtIndex(0);  // the alert's "分享"
  driver_.runFor(0.5);
  VLShareView::shareInstance()->shareSuccess()(true);
  RunLoop::main().runUntil([&] { return server().requestCount(record) == 1; }, 5);
  EXPECT_EQ(server().requestCount(record), 1);

  VLWhetherReachableModel::setReachabilityQuestion([] { return false; });
  VLShareView::shareInstance()->cancelBtnAction();
  driver_.runFor(0.5);
  screen_->share();
  EXPECT_TRUE(toasts().contains(QStringLiteral("请检查网络设置")));
  VLWhetherReachableModel::setReachabilityQuestion({});
}

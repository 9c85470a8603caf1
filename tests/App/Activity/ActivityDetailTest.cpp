/*
 * Follows a sign-up from the activity detail page to the check-in screen, against the sample
 * server. A test sets up a session, opens the page on a navigation controller and taps the join
 * button; a session without a height must then give height and weight before the check-in screen
 * opens. Results are read from four places: the server's request log, the shared session, the
 * toasts on the page and the top of the navigation stack. The remaining tests cover refusals, a
 * logged-out user, pages opened from a banner or a check-in, and body data coming back with a
 * later login.
 */
#include "ActivitySession.h"
#include "TestResets.h"
#include "Activity/VLVorlaAddActivityDetailViewController.h"
#include "Activity/VLVorlaAddActivityRouter.h"
#include "Activity/VLVorlaAddPersonInfoView.h"

#include "../Account/ScreenLogin.h"
#include "Account/VL_RegisterAndLoginViewController.h"
#include "AccountStore.h"
#include "CheckInScreenReader.h"
#include "DevServerFixture.h"
#include "DevServerReply.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLRoutes.h"
#include "Other/VLVorlaTextFieldView.h"
#include "ScreenDriver.h"
#include "UIKit/ProgressHUD.h"
#include "UIKit/UIButton.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"
#include "VLVorlaAddActivityDetailViewControllerTestAPI.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Followed by the user and then the activity, as in 7003/11.
const QString kJoinPrefix = DevServer::shortBasePath() + "/activity/joinActivity/";
const QString kBodyPath = DevServer::shortBasePath() + "/activity/setBodyInfo";

class ActivityDetailTest : public DevServerFixture {
protected:
  void SetUp() override {
    // The server root is stored before any page exists, so that the pages' requests go to the
    // sample server.
    Settings::setValue(QStringLiteral("serverRoot"), rootUrl());
    navigation_ = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
    driver_.show(navigation_);
  }

  // A height of 0 stands for a user who has not given body data, which makes the page ask for it;
  // any test that wants no question passes a real height such as 170.
  static std::shared_ptr<VLLoginSingle> logIn(qint64 userId, qint64 height) {
    auto session = logInActivityUser(userId);
    session->userHeight = height;
    return session;
  }
  // A number registered on the server, once: its body data is kept with its account.
  static qint64 registered(const QString& phone) {
    // An existing account is looked up first, so calling this again for a number returns the same
    // id. A failed add gives -1, which the caller can test for.
    if (const auto account = server().accounts()->account(phone)) return account->userId;
    return server().accounts()->add(phone, kPassword).value_or(-1);
  }
  static inline const QString kPassword = QStringLiteral("vorla172");

  std::shared_ptr<VLVorlaAddActivityDetailViewController> open(qint64 id, const QString& name) {
    auto page = std::make_shared<VLVorlaAddActivityDetailViewController>();
    page->setActivityID(id);
    page->setActivityName(name);
    // Each answer the page reports is appended to applied_, so a test sees both how often the
    // callback ran and with what value.
    page->apply([this](bool succeeded) { applied_.push_back(succeeded); });
    navigation_->pushViewController(page, false);
    // The title arrives with the server's details, so a filled title means that the page has
    // loaded. The page is returned even when the five seconds run out.
    RunLoop::main().runUntil([&] { return !page->activity().activityTitle.isEmpty(); }, 5);
    driver_.runFor(0.5);
    return page;
  }

  QStringList toasts(const std::shared_ptr<UIViewController>& page) {
    QStringList texts;
    // Looks at the page view's direct subviews, in their order; a toast placed deeper would not be
    // found.
    for (const auto& subview : page->view()->subviews()) {
      if (auto hud = std::dynamic_pointer_cast<ProgressHUD>(subview)) texts << hud->labelText();
    }
    return texts;
  }

  // Taps "立即报名" and waits until the page has taken the answer in.
  void signUp(const std::shared_ptr<VLVorlaAddActivityDetailViewController>& page) {
    // The number of toasts is noted before the tap, so one still on display does not pass for the
    // new answer. Success is told by the button's title, a refusal or failure by one toast more
    // than before.
    const int shown = toasts(page).size();
    driver_.tap(VLVorlaAddActivityDetailViewControllerTestAPI::participantButton(*page).get());
    RunLoop::main().runUntil(
        [&] {
          return VLVorlaAddActivityDetailViewControllerTestAPI::participantButton(*page)->currentTitle() == QStringLiteral("已报名") || toasts(page).size() > shown;
        },
        5);
  }

  static int joins() {
    int count = 0;
    // Counts joins by prefix, for whichever user and activity, so 0 means that no join was sent at
    // all.
    for (const auto& request : server().requests()) count += request.path.startsWith(kJoinPrefix) ? 1 : 0;
    return count;
  }

  std::optional<CheckInScreenReading> checkIn() const {
    return CheckInScreenReader::read(navigation_->topViewController());
  }

  ScreenDriver driver_;
  std::shared_ptr<UINavigationController> navigation_;
  std::vector<bool> applied_;
};

}  // namespace

TEST_F(ActivityDetailTest, TheFirstSignUpAsksForTheBodyDataOnceThenOpensTheCheckInScreen) {
  const qint64 user = registered(QStringLiteral("13900139171"));
  auto session = logIn(user, 0);
  auto page = open(12, QStringLiteral("校园骑行"));
  EXPECT_TRUE(driver_.findByText(QStringLiteral("地点:不限")));
  driver_.saveScreenshot(QStringLiteral("activity-detail.png"));
  signUp(page);
  EXPECT_EQ(server().requestCount(kJoinPrefix + QStringLiteral("%1/12").arg(user)), 1);
  EXPECT_EQ(VLVorlaAddActivityDetailViewControllerTestAPI::participantButton(*page)->currentTitle(), QStringLiteral("已报名"));
  auto alert = VLVorlaAddActivityDetailViewControllerTestAPI::personInfoView(*page);
  ASSERT_TRUE(alert) << "a user without a height is asked for it";
  alert->heightTextField()->setText("172");
  alert->weightTextField()->setText("61");
  // Button 0 confirms the alert. The session check right after it runs before the run loop turns,
  // so the server's answer cannot have been taken in yet.
  page->didClickButtonAtIndex(0);
  EXPECT_EQ(session->userHeight, 0) << "the session waits for the server's answer";
  RunLoop::main().runUntil([&] { return checkIn().has_value(); }, 5);
  const auto sent = server().requests(kBodyPath);
  ASSERT_EQ(sent.size(), 1);
  // The texts "172" and "61" typed into the fields must leave as JSON numbers, beside the user's
  // id.
  EXPECT_EQ(QJsonDocument::fromJson(sent.front().body).object(),
            (QJsonObject{{"userId", user}, {"height", 172}, {"weight", 61}}));
  EXPECT_EQ(session->userHeight, 172);
  EXPECT_EQ(session->userWeight, 61);
  ASSERT_TRUE(checkIn());
  EXPECT_EQ(checkIn()->activityID, 12);
  EXPECT_TRUE(checkIn()->fromDetail);
  // Exactly one callback, with true, for the whole path through join, body data and check-in.
  EXPECT_EQ(applied_, std::vector<bool>{true});

  // The second sign-up goes straight to the confirmation; 16 opens the plank exercise.
  page = open(16, QStringLiteral("全民健身"));
  signUp(page);
  EXPECT_FALSE(VLVorlaAddActivityDetailViewControllerTestAPI::personInfoView(*page));
  // The ids differ on purpose: detail page 16 leads to the check-in screen of activity 13, so the
  // wait looks for 13.
  RunLoop::main().runUntil([&] { return checkIn() && checkIn()->activityID == 13; }, 5);
  ASSERT_TRUE(checkIn());
  EXPECT_EQ(checkIn()->activityName, QStringLiteral("平板支撑"));
  // Still the one request from the first sign-up: the session now holds 172, so nothing more was
  // asked or sent.
  EXPECT_EQ(server().requestCount(kBodyPath), 1);
}

TEST_F(ActivityDetailTest, RefusedBodyDataStaysOutOfTheSessionAndTheRefusalSaysSo) {
  auto session = logIn(7002, 0);
  // The server answers normally but with result 0, so this is a refusal and not a network failure.
  server().setOverride(kBodyPath, DevServerReply::json(QJsonObject{{"setBodyInfoResult", 0}}));
  auto page = open(11, QStringLiteral("Vorla公益跑"));
  signUp(page);
  ASSERT_TRUE(VLVorlaAddActivityDetailViewControllerTestAPI::personInfoView(*page));
  VLVorlaAddActivityDetailViewControllerTestAPI::personInfoView(*page)->heightTextField()->setText("180");
  VLVorlaAddActivityDetailViewControllerTestAPI::personInfoView(*page)->weightTextField()->setText("70");
  page->didClickButtonAtIndex(0);
  const QString refusal = QStringLiteral("身高体重未保存,打卡时会再请您填写");
  RunLoop::main().runUntil([&] { return toasts(page).contains(refusal); }, 5);
  EXPECT_EQ(server().requestCount(kBodyPath), 1);
  EXPECT_EQ(session->userHeight, 0);
  EXPECT_TRUE(toasts(page).contains(refusal));
  // One more second gives a check-in screen time to open, if the refusal were to let it.
  driver_.runFor(1.0);
  EXPECT_FALSE(checkIn());
  // The join went through, yet the callback has not run: it does not fire when the body data is
  // refused.
  EXPECT_TRUE(applied_.empty());
}

TEST_F(ActivityDetailTest, ARefusedOrFailedJoinKeepsTheButton) {
  // With a height in the session no body question can come up, so the join's answer alone decides
  // what the page shows.
  logIn(7003, 170);
  auto page = open(11, QStringLiteral("Vorla公益跑"));
  server().setOverride(kJoinPrefix + "7003/11", DevServerReply::json(QJsonObject{{"joinActivityResult", 0}}));
  signUp(page);
  EXPECT_TRUE(toasts(page).contains(QStringLiteral("报名失败")));
  EXPECT_EQ(VLVorlaAddActivityDetailViewControllerTestAPI::participantButton(*page)->currentTitle(), QStringLiteral("立即报名"));
  server().setOverride(kJoinPrefix + "7003/11", DevServerReply::error(500));
  driver_.runFor(1.5);  // the first toast has gone
  // signUp compares toast counts, so an old toast vanishing during the wait could hide the new
  // one; hence the pause before this second try.
  signUp(page);
  EXPECT_TRUE(toasts(page).contains(QStringLiteral("请检查网络设置")));
  EXPECT_EQ(VLVorlaAddActivityDetailViewControllerTestAPI::participantButton(*page)->currentTitle(), QStringLiteral("立即报名"));
}

TEST_F(ActivityDetailTest, ALoggedOutUserMeetsTheLoginScreenAndNothingIsSent) {
  VLLoginSingle::newinstanceWith(std::make_shared<VLLoginSingle>());
  auto page = open(12, QStringLiteral("校园骑行"));
  // Tapped directly and not through signUp, because the expected outcome is the login screen and
  // not a new title or toast.
  driver_.tap(VLVorlaAddActivityDetailViewControllerTestAPI::participantButton(*page).get());
  driver_.runFor(1.0);
  EXPECT_TRUE(std::dynamic_pointer_cast<VL_RegisterAndLoginViewController>(navigation_->presentedViewController()));
  EXPECT_EQ(joins(), 0);
}

TEST_F(ActivityDetailTest, BannerPagesHaveNoButtonAndCheckInPagesAJoinedOne) {
  logIn(7004, 170);
  // Built by hand because open() has no way to set the flags, which must be in place before the
  // page is pushed.
  auto page = std::make_shared<VLVorlaAddActivityDetailViewController>();
  page->setActivityID(12);
  page->setOffLineActivity(true);
  navigation_->pushViewController(page, false);
  driver_.runFor(0.5);
  EXPECT_FALSE(VLVorlaAddActivityDetailViewControllerTestAPI::participantButton(*page));
  // Without a button the table takes the full height of the screen.
  EXPECT_EQ(page->tableView()->frame().height(), UIScreen::mainScreen().bounds().height());

  page = std::make_shared<VLVorlaAddActivityDetailViewController>();
  page->setActivityID(12);
  page->setWhetherApplySucceed(true);
  navigation_->pushViewController(page, false);
  driver_.runFor(0.5);
  // The button is there but already reads 已报名; tapping it must leave the title alone and send no
  // join.
  driver_.tap(VLVorlaAddActivityDetailViewControllerTestAPI::participantButton(*page).get());
  driver_.runFor(0.5);
  EXPECT_EQ(VLVorlaAddActivityDetailViewControllerTestAPI::participantButton(*page)->currentTitle(), QStringLiteral("已报名"));
  EXPECT_EQ(joins(), 0);
}

// A newly registered student logged in through the login screen: her first sign-up asks for her body data, and
// what she gives comes back with her next login, so that the next sign-up asks nothing.
TEST_F(ActivityDetailTest, ANewAccountIsAskedItsBodyAtTheFirstSignUpAndItsNextLoginKnowsIt) {
  const QString phone = QStringLiteral("13900139172");
  ASSERT_GT(registered(phone), 0);
  // A blank session comes first, because ScreenLogin polls the shared login flag and one left set
  // would end its wait at once.
  VLLoginSingle::newinstanceWith(std::make_shared<VLLoginSingle>());
  ASSERT_TRUE(ScreenLogin::logIn(*navigation_, phone, kPassword));
  // A login screen still presented would cover the pages pushed next, so it is taken down if it is
  // there.
  if (navigation_->presentedViewController()) navigation_->dismissViewControllerAnimated(false);
  driver_.runFor(1);
  EXPECT_EQ(VLLoginSingle::newinstance()->userHeight, 0);

  auto page = open(12, QStringLiteral("校园骑行"));
  signUp(page);
  auto alert = VLVorlaAddActivityDetailViewControllerTestAPI::personInfoView(*page);
  ASSERT_TRUE(alert) << "the new account was never asked";
  alert->heightTextField()->setText("165");
  alert->weightTextField()->setText("52");
  page->didClickButtonAtIndex(0);
  RunLoop::main().runUntil([&] { return checkIn().has_value(); }, 5);
  ASSERT_TRUE(checkIn());

  ASSERT_TRUE(ScreenLogin::logIn(*navigation_, phone, kPassword));
  if (navigation_->presentedViewController()) navigation_->dismissViewControllerAnimated(false);
  driver_.runFor(1);
  // These numbers come back from the account on the server, where the first sign-up stored them;
  // the next sign-up therefore skips the question.
  EXPECT_EQ(VLLoginSingle::newinstance()->userHeight, 165);
  EXPECT_EQ(VLLoginSingle::newinstance()->userWeight, 52);
  page = open(11, QStringLiteral("Vorla公益跑"));
  signUp(page);
  EXPECT_FALSE(VLVorlaAddActivityDetailViewControllerTestAPI::personInfoView(*page));
  EXPECT_EQ(server().requestCount(kBodyPath), 1);
}

// The community login glue and its gated actions. The community users' screens (login, profile settings, topic
// and user lists) are not part of this layer: a test login handler and test makers on their routes stand in for
// them and act as those screens do (the login screen logs a social account in and closes itself, the profile
// settings log in again after a better name, the lists' buttons complete).

#include "Community/Feeds/TaviAction.h"
#include "Community/Feeds/TaviLoginManager.h"

#include "CommunityScreenFixture.h"
#include "ScreenDriver.h"
#include "TestEnvironment.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Other/TaviCommunityRoutes.h"
#include "Other/VLRoutes.h"
#include "UIKit/UINavigationController.h"

#include <gtest/gtest.h>

namespace {

// What the community login screen does: presented in a navigation controller, it logs the account in and closes
// itself with the answer.
class TestLoginHandler : public TaviLoginDelegate {
public:
  // Claims just the login presentation; the app key test relies on this handler declining other
  // operations.
  bool answers(TaviLoginOperation operation) const override { return operation == TaviLoginOperation::PresentLogin; }
  // The completion passed in goes unused: the result comes back through finishLoginWithAccount and
  // finishDismissViewController, as logIn shows.
  void presentLoginViewController(UIViewController& controller, TaviLoginCompletion) override {
    loginScreen = std::make_shared<UIViewController>();
    controller.presentViewController(std::make_shared<UINavigationController>(loginScreen), true);
    ++presented;
  }
  // The user logged in on the platform with this account.
  void logIn(const CommunityAccount& account) {
    // Needs a login screen already presented. The callback holds its own copy of the pointer, so
    // the screen lives until the answer arrives and the right one is closed even if another has
    // been presented since. User or error is handed on with the dismissal.
    auto screen = loginScreen;
    TaviLoginManager::finishLoginWithAccount(account, [screen](const std::any& data, const NSError& error) {
      TaviLoginManager::finishDismissViewController(*screen->navigationController(), data, error);
    });
  }

  std::shared_ptr<UIViewController> loginScreen;
  int presented = 0;
};

// The tests pass this through std::ref, since a copied completion would fill its own list and
// leave the test's empty.
struct Completion {
  QStringList uids;  // one entry per call: the user's uid, or "error <code>"
  void operator()(const std::any& data, const NSError& error) {
    const auto user = TaviLoginManager::firstUser(data);
    // An error wins over a user. With neither, as when a step completes with empty data, the entry
    // is an empty string, so the call still counts.
    uids.append(!error.isNull() ? QStringLiteral("error %1").arg(error.code()) : user ? user->uid : QString());
  }
};

class TaviLoginManagerTest : public CommunityScreenFixture {
protected:
  void SetUp() override {
    CommunityScreenFixture::SetUp();
    TaviLoginManager::setLoginHandlerMaker([this] { return handler_; });
    // The makers keep the route they were given, so that a test can later call its completion as
    // the real screen would, and opened_ keeps the order in which the screens came up.
    VLRoutes::setMaker<TaviProfileSettingsRoute>([this](const TaviProfileSettingsRoute& route) {
      profile_ = route;
      opened_.append(QStringLiteral("profile"));
      return std::make_shared<UIViewController>();
    });
    VLRoutes::setMaker<TaviTopicListRoute>([this](const TaviTopicListRoute& route) {
      topics_ = route;
      opened_.append(route.title);
      // Kept because the test hands this controller back as the topics' answer and then looks at
      // its navigation stack.
      topicList_ = std::make_shared<UIViewController>();
      return topicList_;
    });
    VLRoutes::setMaker<TaviUserListRoute>([this](const TaviUserListRoute& route) {
      users_ = route;
      opened_.append(route.title);
      return std::make_shared<UIViewController>();
    });
    navigation_ = std::make_shared<UINavigationController>(screenOnStack_);
    screen_.show(navigation_);
  }
  void TearDown() override {
    CommunityScreenFixture::TearDown();
    // The session is shared between tests, so a login left in it would let the next test's gate
    // through.
    CommunitySession::sharedSession().logout();
  }

  // The tests expect the uid "p1-" plus usid for such an account, so logging in twice with one
  // usid means the same user.
  static CommunityAccount socialAccount(const QString& usid) {
    CommunityAccount account;
    account.platformType = 1;
    account.usid = usid;
    account.name = QStringLiteral("微博用户%1").arg(usid);
    account.token = QStringLiteral("weibo-token-") + usid;
    return account;
  }
  // Lets outstanding answers arrive, then the animations end.
  void settle() {
    // Answers come first because they can start animations; the second on the screen then lets
    // those end.
    ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut());
    screen_.runFor(1);
  }

  ScreenDriver screen_;
  std::shared_ptr<TestLoginHandler> handler_ = std::make_shared<TestLoginHandler>();
  std::shared_ptr<UIViewController> screenOnStack_ = std::make_shared<UIViewController>();
  std::shared_ptr<UINavigationController> navigation_;
  QStringList opened_;
  TaviProfileSettingsRoute profile_;
  TaviTopicListRoute topics_;
  TaviUserListRoute users_;
  std::shared_ptr<UIViewController> topicList_;
};

TEST_F(TaviLoginManagerTest, WithACommunityUidTheSuccessStepRunsAtOnce) {
  communityLogin();
  Completion completion;
  // The gate finds a uid here and has called the completion by the time it returns, so there is no
  // settle before the checks.
  TaviAction::action()->performActionAfterLogin(std::any(), screenOnStack_, std::ref(completion));
  EXPECT_EQ(completion.uids, QStringList{QString()}) << "no response, no error";
  EXPECT_EQ(handler_->presented, 0);
  EXPECT_TRUE(opened_.isEmpty());
}

TEST_F(TaviLoginManagerTest, AnExistingUserGoesStraightToTheSuccessStep) {
  // The first login of the account creates it; this one finds it.
  TaviLoginManager::finishLoginWithAccount(socialAccount(QStringLiteral("known")), {});
  settle();
  // Without this logout the gate would find the uid and run the success step at once, and no login
  // screen would be presented.
  CommunitySession::sharedSession().logout();

  Completion completion;
  TaviAction::action()->performActionAfterLogin(std::any(), screenOnStack_, std::ref(completion));
  settle();
  ASSERT_EQ(handler_->presented, 1);
  handler_->logIn(socialAccount(QStringLiteral("known")));
  settle();
  EXPECT_EQ(completion.uids, QStringList{QStringLiteral("p1-known")});
  EXPECT_TRUE(opened_.isEmpty());
  EXPECT_EQ(screenOnStack_->presentedViewController(), nullptr) << "the login screen closed";
}

TEST_F(TaviLoginManagerTest, ANewUserWalksProfileTopicsAndUsersBeforeTheSuccessStep) {
  int loginNotices = 0;
  auto observer = NotificationCenter::defaultCenter().addObserverForName(
      TaviLoginManager::kUserLoginSucceedNotification, nullptr, [&](const Notification&) { ++loginNotices; });
  Completion completion;
  TaviAction::action()->performActionAfterLogin(std::any(), screenOnStack_, std::ref(completion));
  settle();
  handler_->logIn(socialAccount(QStringLiteral("new")));
  settle();
  // The notice comes with the login itself, while the caller's completion stays silent until the
  // last step.
  EXPECT_EQ(loginNotices, 1);
  ASSERT_EQ(opened_, QStringList{QStringLiteral("profile")});
  EXPECT_TRUE(completion.uids.isEmpty());

  screenOnStack_->dismissViewControllerAnimated(false);  // the settings close when saved
  // Completing the profile step is what opens the topics; the maker's plain controller does
  // nothing by itself, so the test makes the call.
  profile_.completion(std::any(), NSError());
  settle();
  ASSERT_EQ(opened_, (QStringList{QStringLiteral("profile"), QStringLiteral("话题推荐")}));
  EXPECT_TRUE(topics_.showNextStep);
  EXPECT_EQ(topics_.request->kind(), CommunityListRequest::Kind::RecommendedTopics);

  // The topics answer with their own controller in a list, and the users screen is pushed on that
  // controller's navigation stack, making it two deep.
  topics_.completion(std::any(QList<std::shared_ptr<UIViewController>>{topicList_}), NSError());  // "下一步"
  settle();
  ASSERT_EQ(opened_.last(), QStringLiteral("用户推荐"));
  EXPECT_EQ(users_.request->kind(), CommunityListRequest::Kind::RecommendedUsers);
  EXPECT_EQ(topicList_->navigationController()->viewControllers().size(), 2u) << "pushed over the topics";
  EXPECT_TRUE(completion.uids.isEmpty());

  screenOnStack_->dismissViewControllerAnimated(false);  // "完成" closes the lists, then completes
  users_.completion(std::any(), NSError());
  EXPECT_EQ(completion.uids, QStringList{QString()});
}

TEST_F(TaviLoginManagerTest, ARefusedNameCompletesWithTheErrorThenWithTheUserAfterABetterName) {
  server().community()->setForcedCode(QStringLiteral("/user/login"), TaviLoginManager::kNameTakenError);
  Completion completion;
  TaviLoginManager::finishLoginWithAccount(socialAccount(QStringLiteral("taken")), std::ref(completion));
  // Waits for the first completion instead of calling settle, so the message is looked for as soon
  // as the error is reported and before the screen runs on for a second.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return !completion.uids.isEmpty(); }));
  EXPECT_NE(screen_.findByText(QStringLiteral("用户明已经存在，请换个靓号哦")), nullptr);
  settle();
  EXPECT_EQ(completion.uids, QStringList{QStringLiteral("error 10013")});
  ASSERT_EQ(opened_, QStringList{QStringLiteral("profile")});
  EXPECT_EQ(profile_.registrationError.code(), TaviLoginManager::kNameTakenError);
  EXPECT_EQ(CommunitySession::sharedSession().pendingLoginError().code(), TaviLoginManager::kNameTakenError);

  // The settings log in again with the corrected name.
  server().community()->clearForcedCodes();
  // The route's completion leads back to the same Completion object, which is why its list now
  // holds two entries: the error first, then the user.
  TaviLoginManager::finishLoginWithAccount(socialAccount(QStringLiteral("taken")), profile_.completion);
  settle();
  EXPECT_EQ(completion.uids, (QStringList{QStringLiteral("error 10013"), QStringLiteral("p1-taken")}));
}

TEST_F(TaviLoginManagerTest, ARefusedNameAtTheLoginScreenClosesItAndLeavesTheProfileSettingsOpen) {
  server().community()->setForcedCode(QStringLiteral("/user/login"), TaviLoginManager::kSensitiveNameError);
  Completion completion;
  TaviAction::action()->performActionAfterLogin(std::any(), screenOnStack_, std::ref(completion));
  settle();
  ASSERT_EQ(handler_->presented, 1);
  // Held here so the same screen can be checked after the login, first for being closed and then
  // against what is presented.
  const auto loginScreen = handler_->loginScreen;
  handler_->logIn(socialAccount(QStringLiteral("refused")));
  settle();
  ASSERT_EQ(opened_, QStringList{QStringLiteral("profile")});
  EXPECT_EQ(profile_.registrationError.code(), TaviLoginManager::kSensitiveNameError);
  EXPECT_EQ(completion.uids, QStringList{QStringLiteral("error 10012")});
  EXPECT_EQ(loginScreen->presentingViewController(), nullptr) << "the login screen closed";
  // One answer both closes the login screen and opens the settings, so the dismissal must take the
  // first and leave the second on show.
  const auto shown = std::dynamic_pointer_cast<UINavigationController>(navigation_->presentedViewController());
  ASSERT_TRUE(shown) << "the profile settings stay open";
  EXPECT_NE(shown->topViewController(), loginScreen);
}

TEST_F(TaviLoginManagerTest, WithoutAHandlerOrAnAccountNoLoginRunsAndTheCallerHearsWhy) {
  Completion noAccount;
  TaviLoginManager::finishLoginWithAccount(std::nullopt, std::ref(noAccount));
  // Completion tests for a null error and not for code 0, so a real error whose code is 0 is
  // recorded as "error 0".
  EXPECT_EQ(noAccount.uids, QStringList{QStringLiteral("error 0")});

  // With no handler the gate ends quietly: no screen is presented and the completion isn't called.
  TaviLoginManager::setLoginHandler(nullptr);
  Completion gated;
  TaviAction::action()->performActionAfterLogin(std::any(), screenOnStack_, std::ref(gated));
  settle();
  EXPECT_TRUE(gated.uids.isEmpty());
  EXPECT_EQ(screenOnStack_->presentedViewController(), nullptr);
}

TEST_F(TaviLoginManagerTest, TheAppKeyGoesOnlyToAHandlerThatTakesIt) {
  TaviLoginManager::setAppKey(QStringLiteral("key"));
  // The handler from SetUp answers PresentLogin and nothing else, so setting the key leaves appKey
  // empty.
  EXPECT_TRUE(TaviLoginManager::shareInstance().appKey().isEmpty());
}

TEST(TaviLoginManagerNames, SpecialCharactersAreAnythingButLettersDigitsUnderscoresAndIdeographs) {
  struct Case {
    const char* text;
    bool special;
  };
  // One odd character is enough: "小薇" is plain, while "小 薇" and "小薇😀" count as special.
  // Underscores, as in "a_b", are allowed.
  const Case cases[] = {
      {"小薇", false},   {"Vorla", false}, {"2026", false},  {"a_b", false},   {"小薇_v2", false},
      {"小 薇", true},   {"a-b", true},    {"😀", true},     {"小薇😀", true}, {"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TaviLoginManager::isIncludeSpecialCharact(QString::fromUtf8(c.text)), c.special);
  }
}

}  // namespace

/*
 * Runs the community's topic tab inside the whole program against the development server.
 * showTopicTab launches the program, selects the tab and waits for its topics; it has to come
 * first, since the other helpers work on the root it stores. Leaving the tab sends the account's
 * data to the community, and coming back asks for topics and unread numbers, so reappear() is how
 * tests make the tab take up a changed server answer. Two logins are kept apart throughout, the
 * application's and the community's, and opening a topic or the message box needs both. Forced
 * server codes, the call state and the launch flag outlive a test and are put back in TearDown.
 */
#include "Community/Feeds/TaviBundleImage.h"
#include "Community/Feeds/TaviFilterTopicsViewCell.h"
#include "Community/Feeds/TaviHomeFeedViewController.h"
#include "Community/Feeds/TaviImageView.h"
#include "Community/Feeds/TaviNavigationController.h"
#include "Community/Feeds/VLTopicFeedViewController.h"
#include "Community/Feeds/VLTopicMessage.h"
#include "Community/Users/TaviFindViewController.h"
#include "Community/Users/TaviUserCenterViewController.h"

#include "CommunityScreenFixture.h"
#include "ScreenDriver.h"
#include "TestEnvironment.h"
#include "Shell/ShellTestFixture.h"

#include "Other/VLCustomButton.h"
#include "Account/VLCustomTextField.h"
#include "Account/VLLoginView.h"
#include "Account/VL_RegisterAndLoginViewController.h"
#include "Kits/CommunityKit.h"
#include "Kits/CommunityPaging.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLLoginSingle.h"
#include "Shell/rootViewController.h"
#include "UIKit/ProgressHUD.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIButton.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITabBarController.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITextField.h"
#include "UIKit/UserInput.h"
#include "Account/VLLoginViewTestAPI.h"
#include "Account/VL_RegisterAndLoginViewControllerTestAPI.h"

#include <gtest/gtest.h>

namespace {

// The topic tab's position in the root tab bar; reappear() uses tab 0 as the place to go
// meanwhile.
constexpr int kTopicTab = 1;
// The notification a finished login posts. Tests wait for it and count it through the fixture's
// waitForPosted and posted.
const QString kRelogin = QStringLiteral("USER_RELOGIN_SUCCEED");

class TaviHomeFeedViewControllerTest : public ShellTestFixture {
protected:
  // These values sit in the server and in shared objects, so one left set would change the answers
  // or the table height of a later test. They are put back before the fixture's own TearDown runs.
  void TearDown() override {
    server().community()->clearForcedCodes();
    UIApplication::sharedApplication().setInCall(false);
    VLCommonSingleValueModel::newinstance()->isFinishLaunching = false;
    ShellTestFixture::TearDown();
  }

  // The "话题" tab of the program at its second launch (the first shows the guide), shown, once its first topic
  // answer arrived.
  std::shared_ptr<TaviHomeFeedViewController> showTopicTab() {
    // The launch, the end of the process and the second launch have to stay in this order, as only
    // the second one gets past the guide to the tabs.
    launch();
    terminateProcess();
    // The root is null if the launch didn't reach the tabs; null is then handed on, and callers
    // assert on the tab before using it.
    root_ = launch()->rootVC();
    if (!root_) return nullptr;
    rootTabs()->setSelectedIndex(kTopicTab);
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(rootTabs()->selectedViewController());
    auto tab = std::dynamic_pointer_cast<TaviHomeFeedViewController>(navigation->viewControllers().front());
    if (!tab) return nullptr;
    // The outcome of this wait isn't checked: if no topics come in time, the tab is returned with
    // an empty list. A test that needs rows has to check dataSource() itself.
    RunLoop::main().runUntil([&] { return !tab->dataSource().isEmpty(); });
    RunLoop::main().runFor(1);
    return tab;
  }

  // Leaves the tab and comes back: the appearance work runs again.
  void reappear() {
    // Both halves count: selecting tab 0 makes the tab disappear, which sends the account sync,
    // and selecting the topic tab again starts its requests. settle() then waits for the answers
    // to both.
    auto tabs = rootTabs();
    tabs->setSelectedIndex(0);
    RunLoop::main().runFor(1);
    tabs->setSelectedIndex(kTopicTab);
    settle();
  }

  // Lets the requests of an appearance be answered.
  static void settle() { ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut()); }

  // Valid only after showTopicTab has stored the root.
  std::shared_ptr<UITabBarController> rootTabs() const { return root_->rootTabBarController(); }

  // Logs in to the application alone, by filling the shared login object without a request. The
  // community session stays as it was, so a test can have one login without the other.
  static void appLogIn() {
    auto login = VLLoginSingle::newinstance();
    login->isLogined = true;
    login->userID = CommunityScreenFixture::kSampleUser;
    login->userName = QStringLiteral("小薇");
  }

  // The login screen the tab presented, if it shows.
  std::shared_ptr<VL_RegisterAndLoginViewController> presentedLogin() const {
    // Walks up the chain of presented screens, because the login screen may itself be presented by
    // a screen that was presented.
    for (auto shown = root_->presentedViewController(); shown; shown = shown->presentedViewController())
      if (auto login = std::dynamic_pointer_cast<VL_RegisterAndLoginViewController>(shown)) return login;
    return nullptr;
  }

  // A login through the login screen the tab presents for a tap on a topic, as the user makes it.
  void logInFromTheTab(TaviHomeFeedViewController& tab) {
    // The tap leads to the login screen only while a login is missing; with both present it would
    // open the topic page, and the assertion below would fail.
    tab.didSelectRowAtIndexPath(*tab.tableView(), NSIndexPath(0, 0));
    RunLoop::main().runFor(1);
    auto login = presentedLogin();
    ASSERT_TRUE(login);
    const auto form = VL_RegisterAndLoginViewControllerTestAPI::loginView(*login);
    form->userName()->setText(AccountRoutes::kSamplePhone);
    form->password()->setText(AccountRoutes::kSamplePassword);
    VLLoginViewTestAPI::loginButton(*form)->sendActionsForControlEvents(UIControlEvents::TouchUpInside);
    ASSERT_TRUE(waitForPosted(kRelogin));
    // The application's login is announced before the community session is sure to have its uid,
    // so the uid is waited for separately.
    ASSERT_TRUE(RunLoop::main().runUntil([] { return !CommunitySession::sharedSession().uid().isEmpty(); }));
    settle();
  }

  // Taps the text on screen, then lets the screen it opens load.
  static bool tapText(const QString& text) {
    // A text that isn't on screen gives false, so the caller's assertion reports it and no tap is
    // sent to a null view.
    UIView* view = UserInput::findByText(text);
    if (!view) return false;
    UserInput().tap(view);
    settle();
    return true;
  }

  // Keeps the root of the second launch; rootTabs() and presentedLogin() use it without a null
  // check.
  std::shared_ptr<rootViewController> root_;
};

TEST_F(TaviHomeFeedViewControllerTest, TheProgramsEntryPointsMakeTheTabRoot) {
  auto tab = showTopicTab();
  ASSERT_TRUE(tab);
  // The community kit's entry point has to make the same type of screen as the tab bar holds.
  EXPECT_TRUE(std::dynamic_pointer_cast<TaviHomeFeedViewController>(CommunityKit::feedsViewController()));
}

TEST_F(TaviHomeFeedViewControllerTest, TopicsFillRowsOfTheirOwnHeightAndAFailureEmptiesThem) {
  auto tab = showTopicTab();
  ASSERT_TRUE(tab);
  ASSERT_FALSE(tab->dataSource().isEmpty());
  EXPECT_EQ(ProgressHUD::HUDForView(tab->view()), nullptr) << "the loading overlay is gone";
  auto table = tab->tableView();
  EXPECT_EQ(table->numberOfRowsInSection(0), tab->dataSource().size());
  auto cell =
      std::dynamic_pointer_cast<TaviFilterTopicsViewCell>(tab->cellForRowAtIndexPath(*table, NSIndexPath(0, 0)));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->topic(), tab->dataSource().front());
  // The height the table is told and the height the cell gives itself must agree, or rows would
  // overlap or leave gaps.
  EXPECT_DOUBLE_EQ(*tab->heightForRowAtIndexPath(*table, NSIndexPath(0, 0)), cell->frame().height());

  // The tab already has rows at this point, so the failure shows that old topics are dropped. The
  // unread numbers, tested further down, do the opposite and keep their last values.
  server().community()->setForcedCode(QStringLiteral("/topics"), 50001);
  reappear();
  RunLoop::main().runUntil([&] { return tab->dataSource().isEmpty(); });
  EXPECT_TRUE(tab->dataSource().isEmpty());
  EXPECT_EQ(table->numberOfRowsInSection(0), 0);
}

// A service answering 20,000 topics, each with a picture of its own, and always one more page: the tab keeps the
// list's bound and lays out and asks pictures only for the rows it shows.
TEST_F(TaviHomeFeedViewControllerTest, AHugeTopicListAsksPicturesOnlyForTheRowsShown) {
  QJsonArray topics;
  for (int i = 0; i < 20000; ++i) {
    const QString picture = rootUrl() + QStringLiteral("/community/image?name=h%1.png").arg(i);
    topics.append(QJsonObject{{"id", QStringLiteral("h%1").arg(i)},
                              {"name", QStringLiteral("话题%1").arg(i)},
                              {"image_urls", QJsonArray{QJsonObject{{"origin", picture}}}}});
  }
  // Because has_next stays true, the service never ends the list; only the tab's own bound can.
  const QJsonObject page{{"items", topics}, {"has_next", true}, {"next_cursor", "n"}};
  // The answer has to be in place before the tab is shown, since its first appearance already asks
  // for topics.
  server().setOverride("/community/topics", DevServerReply::json(QJsonObject{{"err_code", 0}, {"data", page}}));
  auto tab = showTopicTab();
  ASSERT_TRUE(tab);
  EXPECT_EQ(tab->dataSource().size(), CommunityPaging::kMaxRows);
  auto table = tab->tableView();
  // Row 999 is paired with the last topic kept, which fits a bound of 1,000 rows. Its height is
  // known although the row was never on screen.
  EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(NSIndexPath(0, 999)).height(),
                   TaviFilterTopicsViewCell::rowHeight(*tab->dataSource().back()));
  // One request for each kept row would make a thousand or so; fewer than ten shows that only
  // visible rows ask.
  EXPECT_LT(server().requestCount(QStringLiteral("/community/image")), 10);
}

TEST_F(TaviHomeFeedViewControllerTest, TapsNeedTheApplicationLoginAndACommunityUid) {
  struct Case {
    const char* name;
    bool appLoggedIn;
    bool communityLoggedIn;
    bool presentsLogin;
  };
  // The order matters: a login made for one case is never undone, so the cases go from no login to
  // both.
  const Case cases[] = {
      {"logged out", false, false, true},
      {"community login not finished", true, false, true},
      {"both", true, true, false},
  };
  auto tab = showTopicTab();
  ASSERT_TRUE(tab);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.appLoggedIn) appLogIn();
    if (c.communityLoggedIn) CommunityScreenFixture::communityLogin();
    // Each case tries both ways in, first a topic row and then the message box, as both need the
    // same two logins.
    for (int target = 0; target < 2; ++target) {
      if (target == 0) {
        tab->didSelectRowAtIndexPath(*tab->tableView(), NSIndexPath(0, 0));
      } else {
        tab->pushIntoTopicMessage();
      }
      RunLoop::main().runFor(1);
      auto login = presentedLogin();
      EXPECT_EQ(login != nullptr, c.presentsLogin);
      if (login) {
        // The login screen has to be gone before the next tap, or presentedLogin() would find this
        // one again and a tap that presents nothing would seem to work.
        login->dismissViewControllerAnimated(false);
        RunLoop::main().runFor(1);
      }
      auto navigation = tab->navigationController();
      const auto top = navigation->topViewController();
      // The screen on top is checked as well as the login screen, so a tap that does neither, or
      // both, fails.
      const bool opened = target == 0 ? bool(std::dynamic_pointer_cast<VLTopicFeedViewController>(top))
                                      : bool(std::dynamic_pointer_cast<VLTopicMessage>(top));
      EXPECT_EQ(opened, !c.presentsLogin) << (target == 0 ? "the topic page" : "the message box");
      // Going back to the tab's root lets the next tap start from the same place and not on top of
      // the page just opened.
      if (opened) {
        navigation->popViewControllerAnimated(false);
        RunLoop::main().runFor(1);
      }
    }
  }
}

// Each appearance asks for the unread numbers: a like another user gives while the user is signed in lights the
// dot the next time the tab shows.
TEST_F(TaviHomeFeedViewControllerTest, EachAppearanceAsksForTheUnreadNumbersAndAFailureKeepsTheDot) {
  struct Case {
    const char* name;
    int comments;
    int likes;
    int forcedCode;  // 0: the configuration answers
    bool dotShown;
  };
  // The order matters here too. The failing case follows one that left two comments and a lit dot,
  // while the server's own numbers are zero by then: an answer that got through would put the dot
  // out.
  const Case cases[] = {
      {"likes only", 0, 3, 0, true},
      {"comments", 2, 0, 0, true},
      {"none", 0, 0, 0, false},
      {"comments again", 2, 0, 0, true},
      {"failure keeps the dot", 0, 0, 50001, true},
  };
  auto tab = showTopicTab();
  ASSERT_TRUE(tab);
  appLogIn();
  const QString uid = QStringLiteral("u1001");
  // The numbers are cleared before the community login, so the dot is dark at first and the like
  // alone can light it.
  server().community()->setUnread(uid, 0, 0);
  CommunityScreenFixture::communityLogin();
  reappear();
  ASSERT_TRUE(tab->unreadSign()->isHidden());
  // Another member likes her first post (f1) while she is signed in.
  const auto liked = server().community()->likeFeed(QStringLiteral("u1101"), QStringLiteral("f1"), true, {});
  // likeFeed returns a variant; a QJsonValue in it means that the like was accepted.
  ASSERT_TRUE(std::holds_alternative<QJsonValue>(liked));
  reappear();
  EXPECT_FALSE(tab->unreadSign()->isHidden()) << "the like shows at the next appearance";
  EXPECT_EQ(tab->thumbUpSign().toInt(), 1);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server().community()->setUnread(uid, c.comments, c.likes);
    server().community()->setForcedCode(QStringLiteral("/config"), c.forcedCode);
    // The count is taken just before the tab is left, so the check after it shows one request for
    // the appearance, neither none nor two.
    const int asked = server().requestCount(QStringLiteral("/community/config"));
    reappear();
    EXPECT_EQ(server().requestCount(QStringLiteral("/community/config")), asked + 1);
    EXPECT_EQ(!tab->unreadSign()->isHidden(), c.dotShown);
    // Only an answer that got through brings new numbers; after the forced failure the 2 comments
    // of the case before must still be there.
    if (c.forcedCode == 0) {
      EXPECT_EQ(tab->commentSign().toInt(), c.comments);
      EXPECT_EQ(tab->thumbUpSign().toInt(), c.likes);
    } else {
      EXPECT_EQ(tab->commentSign().toInt(), 2) << "the last answer's values stay";
    }
  }
}

TEST_F(TaviHomeFeedViewControllerTest, TableHeightFollowsTheStatusBar) {
  struct Case {
    bool finishLaunching;
    bool inCall;
    double shorter;
  };
  auto tab = showTopicTab();
  ASSERT_TRUE(tab);
  const double height = UIScreen::mainScreen().bounds().height();
  // The table is 40 shorter than the screen, and the finished launch and the running call each
  // take 20 more: 40 + 20 + 20 = 80 with both, 60 with either one.
  for (const Case& c : {Case{true, true, 80}, Case{true, false, 60}, Case{false, true, 60}, Case{false, false, 40}}) {
    SCOPED_TRACE(c.shorter);
    VLCommonSingleValueModel::newinstance()->isFinishLaunching = c.finishLaunching;
    UIApplication::sharedApplication().setInCall(c.inCall);
    // The handler reads both flags when it is called, so they have to be set before it.
    tab->DidChangeStatusBarFrame();
    EXPECT_DOUBLE_EQ(tab->tableView()->frame().height(), height - c.shorter);
  }
}

TEST_F(TaviHomeFeedViewControllerTest, TheRootNeverStartsAPopGesture) {
  auto tab = showTopicTab();
  ASSERT_TRUE(tab);
  auto navigation = tab->navigationController();
  auto gesture = navigation->interactivePopGestureRecognizer();
  // The tab must be the gesture's own delegate, since its answer is what decides whether a swipe
  // back begins.
  EXPECT_EQ(gesture->delegate(), std::static_pointer_cast<UIGestureRecognizerDelegate>(tab));
  // On the root there is no screen to go back to, so the swipe is refused; with one more screen on
  // the stack the same question gets yes.
  EXPECT_FALSE(tab->gestureRecognizerShouldBegin(*gesture));
  navigation->pushViewController(std::make_shared<UIViewController>(), false);
  EXPECT_TRUE(tab->gestureRecognizerShouldBegin(*gesture));
}

TEST_F(TaviHomeFeedViewControllerTest, TheAccountSyncOfEveryLeaveKeepsTheSexTheUserChose) {
  // Pairs the text the application stores for the sex with the number the community uses.
  struct Case {
    const char* sex;
    int gender;
  };
  // The sample user is female again at the end, as the other cases expect.
  const Case cases[] = {{"男", 1}, {"女", 0}};
  auto tab = showTopicTab();
  ASSERT_TRUE(tab);
  appLogIn();
  CommunityScreenFixture::communityLogin();
  const QString uid = CommunitySession::sharedSession().uid();
  const QString update = QStringLiteral("/community/user/update");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sex);
    VLLoginSingle::newinstance()->userSex = QString::fromUtf8(c.sex);
    // The leave inside reappear() sends the update, so the requests are counted before it and
    // exactly one more is expected.
    const int sent = server().requestCount(update);
    reappear();
    ASSERT_EQ(server().requestCount(update), sent + 1);
    // The default of -1 makes a missing gender fail. With a default of 0 it would pass as 女.
    EXPECT_EQ(server().requests(update).last().json()["gender"].toInt(-1), c.gender);
    // The request is only half of it: the server's record must have taken the value too.
    EXPECT_EQ(server().community()->user(uid)->gender, c.gender);
  }
}

TEST_F(TaviHomeFeedViewControllerTest, ALoginFromTheTabIsAnnouncedOnce) {
  auto tab = showTopicTab();
  ASSERT_TRUE(tab);
  tab->didSelectRowAtIndexPath(*tab->tableView(), NSIndexPath(0, 0));
  RunLoop::main().runFor(1);
  auto login = presentedLogin();
  ASSERT_TRUE(login);
  // Clears what was counted while the program launched, so that the count below is of this login
  // alone.
  resetPosted();
  VL_RegisterAndLoginViewControllerTestAPI::loginView(*login)->userName()->setText(AccountRoutes::kSamplePhone);
  VL_RegisterAndLoginViewControllerTestAPI::loginView(*login)->password()->setText(AccountRoutes::kSamplePassword);
  VLLoginViewTestAPI::loginButton(*VL_RegisterAndLoginViewControllerTestAPI::loginView(*login))->sendActionsForControlEvents(UIControlEvents::TouchUpInside);
  ASSERT_TRUE(waitForPosted(kRelogin));
  // waitForPosted returns at the first announcement; two more seconds give a second one the time
  // to show up in the count.
  RunLoop::main().runFor(2);
  EXPECT_EQ(posted(kRelogin), 1);
  EXPECT_EQ(presentedLogin(), nullptr);
  EXPECT_TRUE(VLLoginSingle::newinstance()->isLogined);
  // The community's login ends on its own time after the announcement, so it is waited for before
  // the uid is checked.
  RunLoop::main().runUntil([] { return !CommunitySession::sharedSession().uid().isEmpty(); });
  EXPECT_FALSE(CommunitySession::sharedSession().uid().isEmpty()) << "the login screen logged into the community";
}

}  // namespace

// "话题" → "发现" → "个人中心": the header shows the portrait the account sync of each leave gave the community
// (the same picture sent again keeps its address, which the page fetched a moment before), and the mark beside the
// name is the sign of her sex, not a small copy of the default portrait.
TEST_F(TaviHomeFeedViewControllerTest, TheOwnUserCentreShowsTheUsersPortraitAndTheSignOfHerSex) {
  auto tab = showTopicTab();
  ASSERT_TRUE(tab);
  logInFromTheTab(*tab);
  const auto navigation = tab->navigationController();
  // Goes back to the topic tab's first screen, where 发现 can be tapped, whatever the login left on
  // the stack.
  navigation->popToRootViewControllerAnimated(false);
  settle();
  ASSERT_TRUE(tapText(QStringLiteral("发现")));
  auto menu = std::dynamic_pointer_cast<TaviFindViewController>(navigation->topViewController());
  ASSERT_TRUE(menu);
  // The tap below looks for the text on screen, so the section that has the row is scrolled into
  // view first.
  menu->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 2), UITableViewScrollPosition::Middle,
                                            false);
  settle();
  ASSERT_TRUE(tapText(QStringLiteral("个人中心")));
  auto centre = std::dynamic_pointer_cast<TaviUserCenterViewController>(navigation->topViewController());
  ASSERT_TRUE(centre);
  const auto stored = server().community()->user(CommunitySession::sharedSession().uid());
  // An empty portrait has to stop the test here: every address ends with an empty string, so the
  // check of the address below would pass without a portrait.
  ASSERT_TRUE(stored && !stored->portrait.isEmpty()) << "the account sync gave the community her portrait";
  const auto portrait = centre->header()->profileImageView();
  EXPECT_TRUE(portrait->url().toString().endsWith(stored->portrait)) << portrait->url().toString().toStdString();
  EXPECT_TRUE(portrait->image());
  // Having an image isn't enough, since the placeholder is one too; 0 picks the placeholder for 女,
  // the sex of the sample user.
  EXPECT_NE(portrait->image(), TaviImageView::placeHolderImageGender(0));
  const auto mark = centre->header()->genderView();
  EXPECT_FALSE(mark->isHidden());
  EXPECT_EQ(mark->image(), taviBundleImage(QStringLiteral("♀.png")));
}

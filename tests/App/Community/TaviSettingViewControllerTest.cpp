// The community settings and the push status page, logged in as the sample user: the rows' screens, the logout
// from a longer stack and from a lone presented screen, and the push status read at each appearance.

#include "Community/Users/TaviMessageSettingViewController.h"
#include "Community/Users/TaviProfileSettingController.h"
#include "Community/Users/TaviSettingViewController.h"

#include "CommunityPeopleFixture.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/Settings.h"
#include "UIKit/UIApplication.h"

#include <gtest/gtest.h>

namespace {

// Runs the settings screen and the push status page on the fixture's stack, tapping rows by their
// text and checking which screen is on top. The push registration, the system version setting and
// the community session are shared by the process, so tests set the values they depend on before
// they open a page. Teardown removes the push registration so that it does not carry over.
class TaviSettingViewControllerTest : public CommunityPeopleFixture {
protected:
  void TearDown() override {
    UIApplication::sharedApplication().unregisterForRemoteNotifications();
    CommunityPeopleFixture::TearDown();
  }

  std::shared_ptr<TaviMessageSettingViewController> pushStatusPage() {
    return open(std::make_shared<TaviMessageSettingViewController>());
  }
};

}  // namespace

TEST_F(TaviSettingViewControllerTest, RowsOpenTheUsersProfileSettingsAndThePushStatus) {
  auto settings = open(std::make_shared<TaviSettingViewController>());
  screen_.saveScreenshot(QStringLiteral("TaviSettingViewController.png"));
  screen_.tapText(QStringLiteral("用户设置"));
  screen_.runFor(0.5);
  auto profile = std::dynamic_pointer_cast<TaviProfileSettingController>(navigation_->topViewController());
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->uid(), CommunitySession::sharedSession().uid());
  // Pops the profile screen so that the settings rows can be tapped again.
  navigation_->popViewControllerAnimated(false);
  screen_.runFor(0.5);
  screen_.tapText(QStringLiteral("推送设置"));
  screen_.runFor(0.5);
  EXPECT_TRUE(std::dynamic_pointer_cast<TaviMessageSettingViewController>(navigation_->topViewController()));
}

TEST_F(TaviSettingViewControllerTest, LogoutSignsOutAndLeavesToTheRootOrDismissesALoneScreen) {
  for (const bool alone : {false, true}) {
    SCOPED_TRACE(alone ? "alone on a presented stack" : "pushed on a longer stack");
    // Needed in each round, because the first one ends logged out.
    communityLogin();
    // A count above zero beforehand makes the check for no messages after the logout meaningful.
    CommunitySession::sharedSession().unreadRecord().likes = 2;
    auto settings = std::make_shared<TaviSettingViewController>();
    std::shared_ptr<UINavigationController> presented;
    if (alone) {
      // As the root of a presented stack, the settings have nothing below them to pop to, so
      // leaving must dismiss the presentation.
      presented = std::make_shared<UINavigationController>(settings);
      navigation_->presentViewController(presented, false);
      screen_.runFor(0.5);
    } else {
      // A plain screen goes underneath, so going back by one would not be enough: the stack has to
      // end at its root alone.
      open(std::make_shared<UIViewController>());
      open(settings);
    }
    int posted = 0;
    // Made inside the loop next to its counter, so the expected single post belongs to this round.
    auto counting = NotificationCenter::defaultCenter().addObserverForName(
        TaviSettingViewController::kLogoutSucceedNotification, nullptr, [&](const Notification&) { ++posted; });
    screen_.tapText(QStringLiteral("退出登录"));
    screen_.runFor(1);
    EXPECT_FALSE(CommunitySession::sharedSession().isLoggedIn());
    EXPECT_FALSE(CommunitySession::sharedSession().unreadRecord().hasMessages());
    EXPECT_EQ(posted, 1);
    EXPECT_TRUE(VLLoginSingle::newinstance()->isLogined) << "the application's own login stays";
    if (alone) {
      EXPECT_FALSE(navigation_->presentedViewController());
    } else {
      EXPECT_EQ(navigation_->viewControllers().size(), 1u);
    }
  }
}

TEST_F(TaviSettingViewControllerTest, PushStatusFollowsTheSystemVersionsRule) {
  struct Case {
    const char* version;
    bool registered;
    int types;
    const char* status;
  };
  // Before 8.0 the enabled types count, from 8.0 on the registration; "10.3" compares as a number.
  for (const Case& c : {Case{"7.1", true, 0, "已关闭"}, Case{"7.1", true, 7, "已开启"}, Case{"8.0", true, 0, "已开启"},
                        Case{"8.0", false, 0, "已关闭"}, Case{"10.3", true, 0, "已开启"},
                        Case{"10.3", false, 0, "已关闭"}}) {
    SCOPED_TRACE(testing::Message() << c.version << " registered " << c.registered << " types " << c.types);
    // The version is set before the page opens, because the status is read when the page appears.
    Settings::setValue(QStringLiteral("deviceSystemVersion"), QString::fromLatin1(c.version));
    auto& application = UIApplication::sharedApplication();
    // Clears what the previous case registered; without this, "8.0" unregistered would inherit the
    // registration of the case before it and read 已开启.
    application.unregisterForRemoteNotifications();
    // Case 7.1 with types 0 takes the plain registration and still reads 已关闭, while the same
    // registration under 8.0 reads 已开启. For 10.3 a comparison as text would put "1" before "8",
    // choose the older rule and, with types 0, wrongly give 已关闭.
    if (c.types) application.registerForRemoteNotificationTypes(c.types);
    else if (c.registered) application.registerForRemoteNotifications();
    auto page = pushStatusPage();
    EXPECT_EQ(page->messageStatus()->text(), QString::fromUtf8(c.status));
    navigation_->popViewControllerAnimated(false);
    screen_.runFor(0.5);
  }
}

TEST_F(TaviSettingViewControllerTest, PushStatusIsReadAgainWhenThePageComesBack) {
  auto& application = UIApplication::sharedApplication();
  application.unregisterForRemoteNotifications();
  auto page = pushStatusPage();
  EXPECT_EQ(page->messageStatus()->text(), QStringLiteral("已关闭"));
  screen_.saveScreenshot(QStringLiteral("TaviMessageSettingViewController-off.png"));
  application.registerForRemoteNotifications();
  // Covering the page and popping the cover makes the same page object appear a second time, which
  // is what has to refresh the label after the registration.
  open(std::make_shared<UIViewController>());
  navigation_->popViewControllerAnimated(false);
  screen_.runFor(0.5);
  EXPECT_EQ(page->messageStatus()->text(), QStringLiteral("已开启"));
}

// A first community login through the program's own screens: a Weibo account new to the community logs in from
// 发现 → 个人中心, fills in its profile settings, and walks the recommended topics presented after them, whose
// screens are those 发现 reaches, and on to the recommended users.
#include "../Shell/ShellTestFixture.h"

#include "Community/Feeds/TaviFeedTableView.h"
#include "Community/Feeds/TaviFeedsTableViewCell.h"
#include "Community/Feeds/TaviTopicFeedViewController.h"
#include "Community/Users/TaviFindViewController.h"
#include "Community/Users/TaviLoginViewController.h"
#include "Community/Users/TaviProfileSettingController.h"
#include "Community/Users/TaviTopicsTableView.h"
#include "Community/Users/TaviTopicsTableViewController.h"
#include "Community/Users/TaviUsersTableView.h"
#include "Community/Users/TaviUsersTableViewController.h"
#include "Shell/rootViewController.h"

#include "Foundation/RunLoop.h"
#include "Foundation/UserDefaults.h"
#include "Kits/ShareLoginBackend.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIPickerView.h"
#include "UIKit/UITabBarController.h"
#include "UIKit/UIWindow.h"
#include "UIKit/UserInput.h"

#include "BarLegibility.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

class TaviFirstLoginStackTest : public ShellTestFixture {
protected:
  // Lets outstanding answers arrive, then the animations end.
  static void settle() {
    ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut());
    RunLoop::main().runFor(1);
  }
  // The screen on top: of what is presented last, or of the tab shown.
  static std::shared_ptr<UIViewController> topScreen() {
    auto shown = UIApplication::sharedApplication().delegate()->window()->rootViewController();
    while (shown && shown->presentedViewController()) shown = shown->presentedViewController();
    if (auto root = std::dynamic_pointer_cast<rootViewController>(shown))
      shown = root->rootTabBarController()->selectedViewController();
    if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(shown))
      return navigation->topViewController();
    return shown;
  }
  template <class Screen>
  static std::shared_ptr<Screen> shown() {
    return std::dynamic_pointer_cast<Screen>(topScreen());
  }
  static void tapBarItem(const std::shared_ptr<UIBarButtonItem>& item) {
    ASSERT_TRUE(item);
    UserInput().tap(item->barView().get());
  }
  static void tapRow(UITableView& table) {
    UserInput().tap(table.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).get());
  }
  static std::shared_ptr<TaviFeedsTableViewCell> firstPostRow(TaviFeedTableViewController& list) {
    return std::dynamic_pointer_cast<TaviFeedsTableViewCell>(
        list.feedsTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
  }

  // 话题 → 发现 → 个人中心 without a community session brings the community's login screen; a Weibo account new to
  // the community logs in there and saves its profile settings. The recommended topics are then presented.
  std::shared_ptr<TaviTopicsTableViewController> firstLoginWithWeibo() {
    UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("firstLaunch"));
    launch();
    settle();
    UserInput input;
    input.tap(UserInput::findByText(QStringLiteral("话题")));
    settle();
    input.tap(UserInput::findByText(QStringLiteral("发现")));
    settle();
    auto menu = shown<TaviFindViewController>();
    if (!menu) return nullptr;
    menu->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(1, 2), UITableViewScrollPosition::Bottom,
                                              false);
    settle();
    input.tap(UserInput::findByText(QStringLiteral("个人中心")));
    settle();
    auto login = shown<TaviLoginViewController>();
    if (!login) return nullptr;
    // The service keeps its accounts, and their names, for the run: each login is another account's first.
    static int logins = 0;
    ++logins;
    ShareLoginBackend::setLoginOutcome(QStringLiteral("sina"), ShareLoginResponseCode::Success,
                                       {QStringLiteral("sina"),
                                        QStringLiteral("微博新同学%1").arg(logins),
                                        QStringLiteral("weibo-new-%1").arg(logins),
                                        {},
                                        QStringLiteral("weibo-token")});
    input.tap(login->sinaLoginButton().get());
    settle();
    auto settings = shown<TaviProfileSettingController>();
    if (!settings) return nullptr;
    settings->didSelectRow(*settings->genderPicker(), 1, 0);
    tapBarItem(settings->navigationItem()->rightBarButtonItem());
    settle();
    return shown<TaviTopicsTableViewController>();
  }
};

}  // namespace

// Each screen of the recommended stack reads on its bar, as it does when 发现 reaches it: a topic, the post's 评论
// and its 查看话题, the post's author, and after 下一步 the recommended users and one of them.
TEST_F(TaviFirstLoginStackTest, EveryScreenOfTheRecommendedStackReadsOnItsBar) {
  const auto topics = firstLoginWithWeibo();
  ASSERT_TRUE(topics);
  const auto stack = topics->navigationController();
  const auto readsOnItsBar = [&stack](const QString& screenClass) {
    settle();
    ASSERT_EQ(stack->topViewController()->className(), screenClass);
    const QStringList found = barFindings(*stack);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
  };
  readsOnItsBar(QStringLiteral("TaviTopicsTableViewController"));

  tapRow(*topics->tableView());
  readsOnItsBar(QStringLiteral("TaviTopicFeedViewController"));
  const auto topicPage = shown<TaviTopicFeedViewController>();
  ASSERT_TRUE(topicPage);
  {
    SCOPED_TRACE("the post's author");
    auto row = firstPostRow(*topicPage);
    ASSERT_TRUE(row);
    UserInput().tap(row->portrait().get());
    readsOnItsBar(QStringLiteral("TaviUserCenterViewController"));
    stack->popViewControllerAnimated(false);
  }
  {
    SCOPED_TRACE("the post's 评论, then 查看话题");
    settle();
    auto row = firstPostRow(*topicPage);
    ASSERT_TRUE(row);
    UserInput().tap(row->commentBgView().get());
    readsOnItsBar(QStringLiteral("VLFeedDetailViewController"));
    const auto topicButton = stack->topViewController()->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(topicButton && topicButton->customView());
    UserInput().tap(topicButton->customView().get());
    readsOnItsBar(QStringLiteral("VLTopicFeedViewController"));
  }
  {
    SCOPED_TRACE("下一步");
    stack->popToRootViewControllerAnimated(false);
    settle();
    tapBarItem(topics->navigationItem()->rightBarButtonItem());
    readsOnItsBar(QStringLiteral("TaviUsersTableViewController"));
    const auto users = shown<TaviUsersTableViewController>();
    ASSERT_TRUE(users);
    tapRow(*users->tableView());
    readsOnItsBar(QStringLiteral("TaviUserCenterViewController"));
  }
}

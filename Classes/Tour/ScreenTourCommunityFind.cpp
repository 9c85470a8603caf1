// The community's discover menu in the picture tour, reached as a reader does: the "话题" tab, then "发现". The
// tab root with its bar items, the menu with its dots, the settings with the push status page before and after
// the device allows pushes, the tab root after a logout from the settings, the favourites after a drop with its
// toast (the post is collected again afterwards), and, logged out, the community login screen that "关注" on
// "用户推荐" brings.

#include "ScreenTourSteps.h"

#include "ScreenTour.h"

#include "Community/Feeds/TaviFeedsTableViewCell.h"
#include "Community/Users/TaviFavouratesViewController.h"
#include "Community/Users/TaviFindViewController.h"
#include "Community/Users/TaviUsersTableViewController.h"
#include "Foundation/RunLoop.h"
#include "Kits/CommunityActions.h"
#include "Kits/CommunitySession.h"
#include "UIKit/UIApplication.h"
#include "UIKit/NSIndexPath.h"
#include "UIKit/UIButton.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UserInput.h"

#include <optional>

namespace {

constexpr int kFindTopicTab = 1;

bool findWaitFor(const std::function<bool()>& done) {
  RunLoop::main().runUntil(done, ScreenTour::kAnswerLimit);
  return done();
}

std::shared_ptr<UIViewController> topOfTab(ScreenTour& tour) {
  auto navigation = tour.visibleNavigationController();
  return navigation ? navigation->topViewController() : nullptr;
}

// The community login of the account the tour had, after a step signed it out.
void signInAgain(const std::optional<CommunityAccount>& account) {
  if (!account || CommunitySession::sharedSession().isLoggedIn()) return;
  bool answered = false;
  CommunityActions::login(*account, [&](const QList<CommunityUserRef>&, const NSError&) { answered = true; });
  findWaitFor([&] { return answered; });
}

// The topic tab's "发现": the menu on top of the tab, or null.
std::shared_ptr<TaviFindViewController> openMenu(ScreenTour& tour) {
  tour.backToRoot();
  if (!tour.selectTab(kFindTopicTab) || !ScreenTour::tapText(QStringLiteral("发现"))) return nullptr;
  tour.settle();
  return std::dynamic_pointer_cast<TaviFindViewController>(topOfTab(tour));
}

// The menu scrolled to its last entries ("个人中心", "设置"), which the first screen leaves below.
bool showLastEntries(ScreenTour& tour, const std::shared_ptr<TaviFindViewController>& menu) {
  if (!menu) return false;
  menu->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(1, 2), UITableViewScrollPosition::Bottom,
                                            false);
  tour.settle();
  return true;
}

// Taps an entry and settles; false when it does not show.
bool tapAndSettle(ScreenTour& tour, const QString& text) {
  if (!ScreenTour::tapText(text)) return tour.fail(QStringLiteral("no ") + text);
  tour.settle();
  return true;
}

bool tabRoot(ScreenTour& tour) {
  tour.backToRoot();
  if (!tour.selectTab(kFindTopicTab)) return tour.fail(QStringLiteral("no topic tab"));
  return tour.save(QStringLiteral("find-tab-root"));
}

// The sample user's administrator notices and mentions are unread until their lists are first served.
bool menu(ScreenTour& tour) {
  if (!openMenu(tour)) return tour.fail(QStringLiteral("no discover menu"));
  return tour.save(QStringLiteral("find-menu"));
}

bool favouritesAfterADrop(ScreenTour& tour) {
  if (!openMenu(tour) || !tapAndSettle(tour, QStringLiteral("我的收藏"))) return tour.fail(QStringLiteral("no favourites"));
  auto favourites = std::dynamic_pointer_cast<TaviFavouratesViewController>(topOfTab(tour));
  if (!favourites || !findWaitFor([&] { return !favourites->feedsTableView()->feeds().isEmpty(); }))
    return tour.fail(QStringLiteral("no favourite posts"));
  tour.settle();
  const CommunityFeedRef first = favourites->feedsTableView()->feeds().first();
  // The first row's own "已收藏": other views of the screen may show the same word.
  auto row = std::dynamic_pointer_cast<TaviFeedsTableViewCell>(
      favourites->feedsTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
  auto collect = row ? row->collectionButton() : nullptr;
  if (!collect) return tour.fail(QStringLiteral("no collect button"));
  UserInput().tap(collect.get());
  findWaitFor([&] { return !first->isFavourite; });
  // The toast follows the service's answer, then fades in for 0.3 s and stays up well past the picture.
  RunLoop::main().runUntil([] { return RunLoop::main().externalWork() == 0; }, ScreenTour::kAnswerLimit);
  RunLoop::main().runFor(0.4);
  const bool shown = tour.save(QStringLiteral("find-favourites-dropped"));
  CommunityActions::favouriteFeed(first, true, [first](const NSError& error) {
    if (error.isNull()) first->isFavourite = true;
  });
  findWaitFor([&] { return first->isFavourite; });
  return shown;
}

bool settingsAndPushStatus(ScreenTour& tour) {
  auto& application = UIApplication::sharedApplication();
  const bool wasRegistered = application.isRegisteredForRemoteNotifications();
  application.unregisterForRemoteNotifications();
  const bool taken = showLastEntries(tour, openMenu(tour)) && tapAndSettle(tour, QStringLiteral("设置")) &&
                     tour.save(QStringLiteral("find-settings")) && tapAndSettle(tour, QStringLiteral("推送设置")) &&
                     tour.save(QStringLiteral("find-push-off"));
  application.registerForRemoteNotifications();
  if (!taken) return tour.fail(QStringLiteral("no push status page"));
  // The page reads the status when it comes on screen again.
  tour.visibleNavigationController()->popViewControllerAnimated(false);
  const bool shown = tapAndSettle(tour, QStringLiteral("推送设置")) && tour.save(QStringLiteral("find-push-on"));
  if (!wasRegistered) application.unregisterForRemoteNotifications();
  return shown;
}

bool logoutToTabRoot(ScreenTour& tour) {
  const std::optional<CommunityAccount> account = CommunitySession::sharedSession().currentAccount();
  if (!showLastEntries(tour, openMenu(tour)) || !tapAndSettle(tour, QStringLiteral("设置")))
    return tour.fail(QStringLiteral("no settings"));
  const bool shown = tapAndSettle(tour, QStringLiteral("退出登录")) && tour.save(QStringLiteral("find-logout-root"));
  signInAgain(account);
  return shown;
}

bool loginFromRecommendedUsers(ScreenTour& tour) {
  const std::optional<CommunityAccount> account = CommunitySession::sharedSession().currentAccount();
  CommunitySession::sharedSession().logout();
  bool shown = false;
  if (openMenu(tour) && tapAndSettle(tour, QStringLiteral("用户推荐"))) {
    auto users = std::dynamic_pointer_cast<TaviUsersTableViewController>(topOfTab(tour));
    if (users && findWaitFor([&] { return users->tableView()->isLoadFinish(); })) {
      tour.settle();
      auto* follow = UserInput::find<UIButton>(
          [](const UIButton& button) { return button.currentTitle() == QStringLiteral("关注"); });
      if (follow) UserInput().tap(follow);
      tour.settle();
      shown = follow && tour.save(QStringLiteral("find-login-from-users"));
    }
  }
  tour.backToRoot();
  signInAgain(account);
  return shown || tour.fail(QStringLiteral("no community login from 用户推荐"));
}

}  // namespace

namespace ScreenTourSteps {

void addCommunityFindSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("find-tab-root"), tabRoot);
  tour.addStep(QStringLiteral("find-menu"), menu);
  tour.addStep(QStringLiteral("find-settings"), settingsAndPushStatus);
  tour.addStep(QStringLiteral("find-logout"), logoutToTabRoot);
  tour.addStep(QStringLiteral("find-favourites"), favouritesAfterADrop);
  tour.addStep(QStringLiteral("find-login"), loginFromRecommendedUsers);
}

}  // namespace ScreenTourSteps

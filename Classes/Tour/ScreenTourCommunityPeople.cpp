// The community's people in the picture tour (logged in as the sample user): the own user centre on its three
// tabs and with its header collapsed, another member's page after a follow with its report sheet, an official
// account's page, the album and its viewer, the followed topics; then, logged out of the community, the login
// screen that "话题" → "发现" → "个人中心" brings, a Weibo user whose name the service refuses (profile settings in
// register-error mode, and the typing notice), a new Weibo user's first login (profile settings with the gender
// picker, "话题推荐", "用户推荐"), and a post shared to Sina Weibo through the share handler.

#include "ScreenTourSteps.h"

#include "ScreenTour.h"

#include "Community/Feeds/TaviLoginManager.h"
#include "Community/Users/TaviFindViewController.h"
#include "Community/Users/TaviLoginViewController.h"
#include "Community/Users/TaviPhotoAlbumViewController.h"
#include "Community/Users/TaviProfileSettingController.h"
#include "Community/Users/TaviTopicsTableViewController.h"
#include "Community/Users/TaviUserCenterViewController.h"
#include "Community/Users/TaviUsersTableViewController.h"
#include "Community/Users/TaviZuvoLoginHandler.h"
#include "Foundation/RunLoop.h"
#include "Kits/CommunityActions.h"
#include "Kits/CommunityIdentityMap.h"
#include "Kits/CommunitySession.h"
#include "Kits/ShareLoginBackend.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIImagePickerController.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UITableView.h"
#include "UIKit/UIWindow.h"
#include "UIKit/UserInput.h"

namespace {

constexpr int kPeopleTab = 1;

bool peopleWaitFor(const std::function<bool()>& done) {
  RunLoop::main().runUntil(done, ScreenTour::kAnswerLimit);
  return done();
}

// A tap on a bar button of the screen's navigation bar, as a user taps it.
bool tapBarItem(const std::shared_ptr<UIBarButtonItem>& item) {
  return item && ScreenTour::touchView(item->barView(), UserInput::kTapHold);
}

CommunityUserRef peopleProfile(const QString& uid) {
  auto request = CommunityListRequest::userProfile(uid);
  CommunityUserRef found;
  bool answered = false;
  request->fetchFirstPage([&](const CommunityList& list, bool, const NSError&) {
    const auto users = communityRecordsOf<CommunityUserRef>(list);
    if (!users.isEmpty()) found = users.first();
    answered = true;
  });
  peopleWaitFor([&] { return answered; });
  return found;
}

// The sample user's community login again, after a step logged another account in.
void restoreLogin(const std::optional<CommunityAccount>& account) {
  if (!account) return;
  bool answered = false;
  CommunityActions::login(*account, [&](const QList<CommunityUserRef>&, const NSError&) { answered = true; });
  peopleWaitFor([&] { return answered; });
}

std::shared_ptr<UIViewController> topOf(ScreenTour&) {
  auto root = UIApplication::sharedApplication().keyWindow()->rootViewController();
  while (root && root->presentedViewController()) root = root->presentedViewController();
  return root;
}

std::shared_ptr<TaviUserCenterViewController> openCentre(ScreenTour& tour, const QString& uid) {
  tour.backToRoot();
  const CommunityUserRef user = peopleProfile(uid);
  if (!user || !tour.selectTab(kPeopleTab)) return nullptr;
  auto page = TaviUserCenterViewController::initWithUser(user);
  if (!tour.push(page)) return nullptr;
  peopleWaitFor([&] { return page->feedsTableView() && page->feedsTableView()->isLoadFinish(); });
  tour.settle();
  return page;
}

bool ownCentre(ScreenTour& tour) {
  auto page = openCentre(tour, CommunitySession::sharedSession().uid());
  if (!page) return tour.fail(QStringLiteral("no own user centre"));
  if (!tour.save(QStringLiteral("people-centre-posts"))) return false;
  page->onClickFollowers();
  peopleWaitFor([&] { return !page->followerTableView()->userList().isEmpty(); });
  tour.settle();
  if (!tour.save(QStringLiteral("people-centre-following"))) return false;
  page->onClickFans();
  peopleWaitFor([&] { return !page->fansTableView()->userList().isEmpty(); });
  tour.settle();
  if (!tour.save(QStringLiteral("people-centre-fans"))) return false;
  page->fansTableView()->setContentOffset({0, 400});
  page->customScrollViewDidScroll(*page->fansTableView(), {});
  tour.settle();
  return tour.save(QStringLiteral("people-centre-collapsed"));
}

bool otherCentre(ScreenTour& tour) {
  auto page = openCentre(tour, QStringLiteral("u3100"));
  if (!page) return tour.fail(QStringLiteral("no member's user centre"));
  page->onClickFans();
  tour.settle();
  if (!page->user()->isFollow) {
    page->onClickFoucus();
    peopleWaitFor([&] { return page->user()->isFollow; });
  }
  tour.settle();
  if (!tour.save(QStringLiteral("people-centre-followed"))) return false;
  if (!tapBarItem(page->navigationItem()->rightBarButtonItem())) return tour.fail(QStringLiteral("no report button"));
  tour.settle();
  if (!tour.save(QStringLiteral("people-centre-report"))) return false;
  // The sheet lives in the window, over whatever screen comes next, until its "取消" is tapped.
  if (!ScreenTour::tapText(QStringLiteral("取消"))) return tour.fail(QStringLiteral("no 取消 on the report sheet"));
  tour.settle();
  return true;
}

bool officialCentre(ScreenTour& tour) {
  if (!openCentre(tour, QStringLiteral("u9000"))) return tour.fail(QStringLiteral("no official user centre"));
  return tour.save(QStringLiteral("people-centre-official"));
}

bool albumAndTopics(ScreenTour& tour) {
  auto page = openCentre(tour, CommunitySession::sharedSession().uid());
  if (!page) return tour.fail(QStringLiteral("no own user centre"));
  page->onClickAlbum();
  tour.settle();
  auto album = std::dynamic_pointer_cast<TaviPhotoAlbumViewController>(page->navigationController()->topViewController());
  if (!album || !peopleWaitFor([&] { return !album->imageModelsArray().isEmpty(); }))
    return tour.fail(QStringLiteral("no album pictures"));
  tour.settle();
  if (!tour.save(QStringLiteral("people-album"))) return false;
  album->didSelectItemAtIndexPath(*album->albumCollectionView(), NSIndexPath::indexPathForItem(1, 0));
  tour.settle();
  if (!tour.save(QStringLiteral("people-album-viewer"))) return false;
  album->dismissViewControllerAnimated(false);
  page->navigationController()->popViewControllerAnimated(false);
  page->onClickTopic();
  auto topics = std::dynamic_pointer_cast<TaviTopicsTableViewController>(page->navigationController()->topViewController());
  if (!topics || !peopleWaitFor([&] { return topics->tableView() && topics->tableView()->isLoadFinish(); }))
    return tour.fail(QStringLiteral("no followed topics"));
  tour.settle();
  return tour.save(QStringLiteral("people-followed-topics"));
}

// What is presented over the root screen: the top screen of a presented navigation controller.
std::shared_ptr<UIViewController> presentedScreen(ScreenTour& tour) {
  auto shown = topOf(tour);
  if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(shown)) return navigation->topViewController();
  return shown;
}

template <class Screen>
std::shared_ptr<Screen> waitForPresented(ScreenTour& tour) {
  peopleWaitFor([&] { return std::dynamic_pointer_cast<Screen>(presentedScreen(tour)) != nullptr; });
  tour.settle();
  return std::dynamic_pointer_cast<Screen>(presentedScreen(tour));
}

// Logged out of the community, "话题" → "发现" → "个人中心" brings the community login screen.
std::shared_ptr<TaviLoginViewController> loginFromDiscover(ScreenTour& tour) {
  CommunitySession::sharedSession().logout();
  tour.backToRoot();
  if (!tour.selectTab(kPeopleTab) || !ScreenTour::tapText(QStringLiteral("发现"))) return nullptr;
  tour.settle();
  auto navigation = tour.visibleNavigationController();
  auto menu = navigation ? std::dynamic_pointer_cast<TaviFindViewController>(navigation->topViewController()) : nullptr;
  if (!menu) return nullptr;
  // "个人中心" is below the menu's first screen.
  menu->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(1, 2), UITableViewScrollPosition::Bottom,
                                            false);
  tour.settle();
  if (!ScreenTour::tapText(QStringLiteral("个人中心"))) return nullptr;
  tour.settle();
  return std::dynamic_pointer_cast<TaviLoginViewController>(presentedScreen(tour));
}

// "微博" on the community login screen, as a Weibo user of that name who is new to the community.
bool loginWithWeibo(ScreenTour& tour, const QString& name, const QString& usid) {
  auto login = loginFromDiscover(tour);
  if (!login) return tour.fail(QStringLiteral("no community login from 发现 → 个人中心"));
  ShareLoginBackend::setLoginOutcome(QStringLiteral("sina"), ShareLoginResponseCode::Success,
                                     {QStringLiteral("sina"), name, usid, {}, QStringLiteral("tour-sina-token")});
  UserInput().tap(login->sinaLoginButton().get());
  return true;
}

bool loginScreen(ScreenTour& tour) {
  auto login = loginFromDiscover(tour);
  if (!login) return tour.fail(QStringLiteral("no community login from 发现 → 个人中心"));
  const bool saved = tour.save(QStringLiteral("people-login"));
  UserInput().tap(login->closeButton().get());
  tour.settle();
  return saved;
}

// A new Weibo user walks profile settings, "话题推荐" and "用户推荐" after the login.
bool firstLoginScreens(ScreenTour& tour) {
  if (!loginWithWeibo(tour, QStringLiteral("微博新同学"), QStringLiteral("tour-new"))) return false;
  auto settings = waitForPresented<TaviProfileSettingController>(tour);
  if (!settings) return tour.fail(QStringLiteral("no profile settings after a first login"));
  // The album its portrait opens.
  settings->onClickChangeUserImage();
  tour.settle();
  auto album = std::dynamic_pointer_cast<UIImagePickerController>(topOf(tour));
  if (!album) return tour.fail(QStringLiteral("no album for the community portrait"));
  if (!tour.save(QStringLiteral("people-portrait-album"))) return false;
  album->cancel();
  tour.settle();
  UserInput().tap(settings->genderButton().get());
  tour.settle();
  if (!tour.save(QStringLiteral("people-first-profile"))) return false;
  settings->didSelectRow(*settings->genderPicker(), 1, 0);
  tapBarItem(settings->navigationItem()->rightBarButtonItem());
  auto topics = waitForPresented<TaviTopicsTableViewController>(tour);
  if (!topics) return tour.fail(QStringLiteral("no recommended topics"));
  peopleWaitFor([&] { return topics->tableView()->isLoadFinish(); });
  tour.settle();
  if (!tour.save(QStringLiteral("people-first-topics"))) return false;
  tapBarItem(topics->navigationItem()->rightBarButtonItem());
  auto users = waitForPresented<TaviUsersTableViewController>(tour);
  if (!users) return tour.fail(QStringLiteral("no recommended users"));
  peopleWaitFor([&] { return users->tableView()->isLoadFinish(); });
  tour.settle();
  const bool saved = tour.save(QStringLiteral("people-first-users"));
  tapBarItem(users->navigationItem()->rightBarButtonItem());
  tour.settle();
  return saved;
}

// A Weibo user whose name the service refuses logs in for the first time: the profile settings open in
// register-error mode with the refusal; a "-" typed into the name brings the typing notice. Closed by its back
// button.
bool refusedNameScreens(ScreenTour& tour) {
  if (!loginWithWeibo(tour, QStringLiteral("社区管理员"), QStringLiteral("tour-refused"))) return false;
  auto settings = waitForPresented<TaviProfileSettingController>(tour);
  if (!settings || !settings->isRegisterErrorMode())
    return tour.fail(QStringLiteral("no register-error profile settings after a refused name"));
  if (!tour.save(QStringLiteral("people-register-error"))) return false;
  UserInput().tap(settings->nameField().get());
  if (!UserInput::type(QStringLiteral("-"))) return tour.fail(QStringLiteral("no name field to type in"));
  tour.settle();
  const bool saved = tour.save(QStringLiteral("people-register-error-typing"));
  tapBarItem(settings->navigationItem()->leftBarButtonItem());
  tour.settle();
  return saved;
}

// The sample user's community login comes back after the step, whether it was taken or not.
ScreenTour::Step keepingSampleLogin(ScreenTour::Step step) {
  return [step = std::move(step)](ScreenTour& tour) {
    const std::optional<CommunityAccount> sample = CommunitySession::sharedSession().currentAccount();
    const bool taken = step(tour);
    tour.backToRoot();
    restoreLogin(sample);
    return taken;
  };
}

bool shareToSina(ScreenTour& tour) {
  tour.backToRoot();
  auto page = openCentre(tour, QStringLiteral("u3100"));
  auto handler = std::dynamic_pointer_cast<TaviZuvoLoginHandler>(TaviLoginManager::getLoginHandler());
  if (!handler || !page) return tour.fail(QStringLiteral("no share handler"));
  const auto rows = page->feedsTableView()->feeds();
  if (rows.isEmpty()) return tour.fail(QStringLiteral("no post to share"));
  ShareLoginBackend::setShareOutcome(QStringLiteral("sina"), ShareLoginResponseCode::Success);
  handler->didSelectPlatform(QStringLiteral("sina"), rows.first(), *page);
  tour.settle();
  return tour.save(QStringLiteral("people-share-sina"));
}

}  // namespace

namespace ScreenTourSteps {

void addCommunityPeopleSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("people-centre"), ownCentre);
  tour.addStep(QStringLiteral("people-other"), otherCentre);
  tour.addStep(QStringLiteral("people-official"), officialCentre);
  tour.addStep(QStringLiteral("people-album"), albumAndTopics);
  tour.addStep(QStringLiteral("people-login"), keepingSampleLogin(loginScreen));
  tour.addStep(QStringLiteral("people-register-error"), keepingSampleLogin(refusedNameScreens));
  tour.addStep(QStringLiteral("people-first-login"), keepingSampleLogin(firstLoginScreens));
  tour.addStep(QStringLiteral("people-share"), shareToSina);
}

}  // namespace ScreenTourSteps

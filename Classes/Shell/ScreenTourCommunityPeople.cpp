// The community's people in the picture tour (logged in as the sample user): the own user centre on its three
// tabs and with its header collapsed, another member's page after a follow, an official account's page, the album
// and its viewer, the followed topics, the community login screen (through the login glue), a new platform user's
// first login (profile settings with the gender picker, "话题推荐", "用户推荐"), register-error mode with a refused
// name and the typing notice, and a post shared to Sina Weibo through the share handler.

#include "ScreenTourSteps.h"

#include "ScreenTour.h"

#include "Community/Feeds/TaviAction.h"
#include "Community/Feeds/TaviLoginManager.h"
#include "Community/Users/TaviLoginViewController.h"
#include "Community/Users/TaviPhotoAlbumViewController.h"
#include "Community/Users/TaviProfileSettingController.h"
#include "Community/Users/TaviTopicsTableViewController.h"
#include "Community/Users/TaviUserCenterViewController.h"
#include "Community/Users/TaviUsersTableViewController.h"
#include "Community/Users/TaviZuvoLoginHandler.h"
#include "Foundation/RunLoop.h"
#include "Kits/CommunityActions.h"
#include "Kits/CommunityError.h"
#include "Kits/CommunityIdentityMap.h"
#include "Kits/CommunitySession.h"
#include "Kits/ShareLoginBackend.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIWindow.h"

namespace {

constexpr int kPeopleTab = 1;

// Turns the run loop until done holds or the answer limit is reached. The condition is asked once
// more at the end, so the result tells success from a time-out.
bool peopleWaitFor(const std::function<bool()>& done) {
  RunLoop::main().runUntil(done, ScreenTour::kAnswerLimit);
  return done();
}

// Turns an asynchronous profile request into a plain call. An error, an empty answer and a
// time-out all come back as null, so callers need one check.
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
  // No account means nobody was logged in before, so there is nothing to restore.
  if (!account) return;
  bool answered = false;
  // The flag is set on success and on error alike, so a refused login ends the wait too instead of
  // using up the whole limit.
  CommunityActions::login(*account, [&](const QList<CommunityUserRef>&, const NSError&) { answered = true; });
  peopleWaitFor([&] { return answered; });
}

// Follows the chain of presented controllers from the window's root to its end, because a new
// screen has to be presented from the one on top.
std::shared_ptr<UIViewController> topOf(ScreenTour&) {
  auto root = UIApplication::sharedApplication().keyWindow()->rootViewController();
  while (root && root->presentedViewController()) root = root->presentedViewController();
  return root;
}

// Fetches the user first and pushes the page only with a real record. Null means no profile, no
// tab or no push.
std::shared_ptr<TaviUserCenterViewController> openCentre(ScreenTour& tour, const QString& uid) {
  tour.backToRoot();
  const CommunityUserRef user = peopleProfile(uid);
  if (!user || !tour.selectTab(kPeopleTab)) return nullptr;
  auto page = TaviUserCenterViewController::initWithUser(user);
  if (!tour.push(page)) return nullptr;
  // The list is tested for null before it is asked whether it has finished. The wait's result is
  // not used, so a page whose posts are late is still returned.
  peopleWaitFor([&] { return page->feedsTableView() && page->feedsTableView()->isLoadFinish(); });
  tour.settle();
  return page;
}

// Walks the three tabs on one page object. Each tab is given time to get rows before its picture,
// but a time-out does not fail the step: the picture then shows the tab as it is.
bool ownCentre(ScreenTour& tour) {
  auto page = openCentre(tour, CommunitySession::sharedSession().uid());
  if (!page) return tour.fail(QStringLiteral("no own user centre"));
  if (!tour.save(QStringLiteral("people-centre-posts"))) return false;
  // Fills followerTableView, whose picture is saved under the name "following".
  page->onClickFollowers();
  peopleWaitFor([&] { return !page->followerTableView()->userList().isEmpty(); });
  tour.settle();
  if (!tour.save(QStringLiteral("people-centre-following"))) return false;
  page->onClickFans();
  peopleWaitFor([&] { return !page->fansTableView()->userList().isEmpty(); });
  tour.settle();
  if (!tour.save(QStringLiteral("people-centre-fans"))) return false;
  // The offset is set in code, then the scroll callback is called by hand with the same list, so
  // that the page works out its collapsed header from an offset of 400.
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
  // The button is pressed only when the member is not followed yet, so a follow left from an
  // earlier run is not touched and the picture shows the followed state.
  if (!page->user()->isFollow) {
    page->onClickFoucus();
    peopleWaitFor([&] { return page->user()->isFollow; });
  }
  tour.settle();
  if (!tour.save(QStringLiteral("people-centre-followed"))) return false;
  // Comes after the follow picture, since what it brings up would otherwise be on that picture
  // too.
  page->userSpam();
  tour.settle();
  return tour.save(QStringLiteral("people-centre-report"));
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
  // The album is not returned by the click, so it is taken from the top of the navigation stack.
  // The cast gives null when another screen is there.
  auto album = std::dynamic_pointer_cast<TaviPhotoAlbumViewController>(page->navigationController()->topViewController());
  if (!album || !peopleWaitFor([&] { return !album->imageModelsArray().isEmpty(); }))
    return tour.fail(QStringLiteral("no album pictures"));
  tour.settle();
  if (!tour.save(QStringLiteral("people-album"))) return false;
  // The delegate method is called directly, as a tap on item 1 of section 0 would do, to open the
  // viewer from the second picture.
  album->didSelectItemAtIndexPath(*album->albumCollectionView(), NSIndexPath::indexPathForItem(1, 0));
  tour.settle();
  if (!tour.save(QStringLiteral("people-album-viewer"))) return false;
  // Two steps back, in this order: the viewer was presented over the album and the album was
  // pushed over the centre. The topics then open from the centre itself.
  album->dismissViewControllerAnimated(false);
  page->navigationController()->popViewControllerAnimated(false);
  page->onClickTopic();
  auto topics = std::dynamic_pointer_cast<TaviTopicsTableViewController>(page->navigationController()->topViewController());
  // The table is tested for null first, then for a finished load. An empty but finished list
  // passes.
  if (!topics || !peopleWaitFor([&] { return topics->tableView() && topics->tableView()->isLoadFinish(); }))
    return tour.fail(QStringLiteral("no followed topics"));
  tour.settle();
  return tour.save(QStringLiteral("people-followed-topics"));
}

// Opens the login through the manager with an empty completion, as only the screen is wanted and
// nobody logs in.
bool loginScreen(ScreenTour& tour) {
  tour.backToRoot();
  auto from = topOf(tour);
  TaviLoginManager::performLogin(*from, {});
  tour.settle();
  const bool saved = tour.save(QStringLiteral("people-login"));
  // Dismissed after the picture whether it was saved or not, so the login does not stay over the
  // next step.
  if (auto shown = from->presentedViewController()) shown->dismissViewControllerAnimated(false);
  tour.settle();
  return saved;
}

// A new platform user walks profile settings, "话题推荐" and "用户推荐" after the login gate.
bool firstLoginChain(ScreenTour& tour) {
  tour.backToRoot();
  // Read before the logout, so that restoreLogin can log the same account in again at the end.
  const std::optional<CommunityAccount> sample = CommunitySession::sharedSession().currentAccount();
  CommunitySession::sharedSession().logout();
  // The prepared answer has to be in place before the login button is clicked. It describes a Sina
  // user with a name, an id and a token, and the chain below runs on it.
  ShareLoginBackend::setLoginOutcome(QStringLiteral("sina"), ShareLoginResponseCode::Success,
                                     {QStringLiteral("sina"), QStringLiteral("微博新同学"), QStringLiteral("tour-new"),
                                      {}, QStringLiteral("tour-sina-token")});
  auto from = topOf(tour);
  // The session is logged out at this point, so asking for an action after login brings up the
  // login screen over from.
  TaviAction::action()->performActionAfterLogin(std::any(), from, {});
  tour.settle();
  auto loginNav = std::dynamic_pointer_cast<UINavigationController>(from->presentedViewController());
  auto login = loginNav ? std::dynamic_pointer_cast<TaviLoginViewController>(loginNav->topViewController()) : nullptr;
  if (!login) return tour.fail(QStringLiteral("no community login screen"));
  login->onClickLogin(*login->sinaLoginButton());
  // Looks up the presented stack afresh on each call, because the chain changes its top screen
  // from settings to topics to users. It gives null while no navigation controller is presented.
  const auto presentedTop = [&]() -> std::shared_ptr<UIViewController> {
    auto nav = std::dynamic_pointer_cast<UINavigationController>(from->presentedViewController());
    return nav ? nav->topViewController() : nullptr;
  };
  // The wait's result is not used: the cast repeated after it decides, and a time-out shows as
  // null there. The topics and users screens below follow the same pattern.
  peopleWaitFor([&] { return std::dynamic_pointer_cast<TaviProfileSettingController>(presentedTop()) != nullptr; });
  auto settings = std::dynamic_pointer_cast<TaviProfileSettingController>(presentedTop());
  if (!settings) return tour.fail(QStringLiteral("no profile settings after a first login"));
  tour.settle();
  // The picker has to be opened before its picture is taken and before a row is chosen in it.
  settings->onClickChangeGender();
  tour.settle();
  if (!tour.save(QStringLiteral("people-first-profile"))) return false;
  // Chooses row 1 of component 0 through the picker's delegate method, then saves, which leads on
  // to the recommended topics.
  settings->didSelectRow(*settings->genderPicker(), 1, 0);
  settings->onClickSave();
  peopleWaitFor([&] { return std::dynamic_pointer_cast<TaviTopicsTableViewController>(presentedTop()) != nullptr; });
  auto topics = std::dynamic_pointer_cast<TaviTopicsTableViewController>(presentedTop());
  if (!topics) return tour.fail(QStringLiteral("no recommended topics"));
  peopleWaitFor([&] { return topics->tableView()->isLoadFinish(); });
  tour.settle();
  if (!tour.save(QStringLiteral("people-first-topics"))) return false;
  topics->onClickNext();
  peopleWaitFor([&] { return std::dynamic_pointer_cast<TaviUsersTableViewController>(presentedTop()) != nullptr; });
  auto users = std::dynamic_pointer_cast<TaviUsersTableViewController>(presentedTop());
  if (!users) return tour.fail(QStringLiteral("no recommended users"));
  peopleWaitFor([&] { return users->tableView()->isLoadFinish(); });
  tour.settle();
  const bool saved = tour.save(QStringLiteral("people-first-users"));
  // The last screen is moved on only after its picture, which ends the chain before the sample
  // account is logged in again.
  users->onClickNext();
  tour.settle();
  restoreLogin(sample);
  return saved;
}

// Shows the settings in error mode without asking the server: the refused account is only put into
// the session, and the earlier one is put back at the end.
bool registerError(ScreenTour& tour) {
  tour.backToRoot();
  const std::optional<CommunityAccount> sample = CommunitySession::sharedSession().currentAccount();
  CommunityAccount refused;
  refused.platformType = 0;
  refused.usid = QStringLiteral("tour-refused");
  refused.name = QStringLiteral("社区管理员");
  refused.token = QStringLiteral("tour-sina-token");
  // Set before the controller is made, as the next line reads the session's uid for it.
  CommunitySession::sharedSession().setCurrentAccount(refused);
  auto settings = TaviProfileSettingController::initWithUid(CommunitySession::sharedSession().uid());
  // The error is handed over before the screen is presented, so that it is there when the view
  // loads.
  settings->setRegisterError(CommunityError::make(CommunityErrorCode::NameSensitive));
  auto from = topOf(tour);
  from->presentViewController(std::make_shared<UINavigationController>(settings), false);
  tour.settle();
  // A range of length 0 at the end of the text means an insertion. With the five characters of
  // "社区管理员" in the field it is {5, 0}, and the "-" brings up the typing notice.
  settings->shouldChangeCharactersInRange(*settings->nameField(), {settings->nameField()->text().size(), 0},
                                          QStringLiteral("-"));
  const bool saved = tour.save(QStringLiteral("people-register-error"));
  from->dismissViewControllerAnimated(false);
  tour.settle();
  // Puts back exactly what was read at the start, including no account at all.
  CommunitySession::sharedSession().setCurrentAccount(sample);
  return saved;
}

bool shareToSina(ScreenTour& tour) {
  tour.backToRoot();
  auto page = openCentre(tour, QStringLiteral("u3100"));
  auto handler = std::dynamic_pointer_cast<TaviZuvoLoginHandler>(TaviLoginManager::getLoginHandler());
  if (!handler || !page) return tour.fail(QStringLiteral("no share handler"));
  // The post to share comes from the member's page that was just opened, so that page must have
  // loaded at least one row.
  const auto rows = page->feedsTableView()->feeds();
  if (rows.isEmpty()) return tour.fail(QStringLiteral("no post to share"));
  // The outcome must be prepared before the platform is chosen, since choosing it starts the
  // share.
  ShareLoginBackend::setShareOutcome(QStringLiteral("sina"), ShareLoginResponseCode::Success);
  handler->didSelectPlatform(QStringLiteral("sina"), rows.first(), *page);
  tour.settle();
  return tour.save(QStringLiteral("people-share-sina"));
}

}  // namespace

namespace ScreenTourSteps {

// The steps that open the own centre read the uid from the session, so the session must be logged
// in when they run.
void addCommunityPeopleSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("people-centre"), ownCentre);
  tour.addStep(QStringLiteral("people-other"), otherCentre);
  tour.addStep(QStringLiteral("people-official"), officialCentre);
  tour.addStep(QStringLiteral("people-album"), albumAndTopics);
  tour.addStep(QStringLiteral("people-login"), loginScreen);
  tour.addStep(QStringLiteral("people-register-error"), registerError);
  tour.addStep(QStringLiteral("people-first-login"), firstLoginChain);
  tour.addStep(QStringLiteral("people-share"), shareToSina);
}

}  // namespace ScreenTourSteps

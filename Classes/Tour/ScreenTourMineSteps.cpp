// The "我" tab in the picture tour: the tab and the collections (after collecting an article) logged out, before
// the account steps log in; then the tab logged in, the settings with the font sheet, the feedback menu and its
// form with a screenshot picked from the album, the about pictures, the invitation page, the browsing history
// after two articles were opened, both pages of the messages, and the collections logged in and in edit mode.

#include "ScreenTourSteps.h"

#include "ScreenTour.h"
#include "Shell/rootViewController.h"

#include "Mine/VLAboutVorlaViewController.h"
#include "Mine/VLFeedBackViewController.h"
#include "Mine/VLInvationCodeViewController.h"
#include "Mine/VLMainFeedBackViewController.h"
#include "Mine/VLMessageViewController.h"
#include "Mine/VLMyCollectionViewController.h"
#include "Mine/VLSystemSettingViewController.h"
#include "Mine/VLZMyViewController.h"

#include "Article/VLInfoTableViewController.h"
#include "Article/VLInfoWebViewController.h"
#include "Article/VLWebViewLoadFailView.h"
#include "Foundation/JSON.h"
#include "Home/VLHomeArticleModel.h"
#include "Mine/VLMyFooterViewController.h"
#include "Other/VLHTTPTool.h"
#include "Other/VLServerBase.h"
#include "Other/VLWebviewFootAndCollectModel.h"
#include "Other/VLWebviewInfoModel.h"
#include "Foundation/RunLoop.h"
#include "UIKit/PhotoAlbum.h"
#include "UIKit/UIActionSheet.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImagePickerController.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITextView.h"
#include "UIKit/UserInput.h"

namespace {

// Tabs count from 0, the one the home steps select, so this is the fourth.
constexpr int kMineTab = 3;

// Going back to the root first removes pages left by an earlier step, so the top controller is the
// tab's own screen. Gives null when the tab cannot be selected, there is no navigation controller,
// or another screen is on top.
std::shared_ptr<VLZMyViewController> mineTab(ScreenTour& tour) {
  tour.backToRoot();
  if (!tour.selectTab(kMineTab)) return nullptr;
  auto navigation = tour.visibleNavigationController();
  return navigation ? std::dynamic_pointer_cast<VLZMyViewController>(navigation->topViewController()) : nullptr;
}

// The top screen if it is of the wanted type, otherwise null. A step can thus tell that a row
// opened a different page or none at all.
template <class Screen>
std::shared_ptr<Screen> topScreen(ScreenTour& tour) {
  auto navigation = tour.visibleNavigationController();
  return navigation ? std::dynamic_pointer_cast<Screen>(navigation->topViewController()) : nullptr;
}

// The page a row of the tab opens, once it shows; null when the tab or the page is missing.
template <class Screen>
std::shared_ptr<Screen> openFromTab(ScreenTour& tour, void (VLZMyViewController::*row)()) {
  auto tab = mineTab(tour);
  if (!tab) return nullptr;
  ((*tab).*row)();
  // The push has to be finished before the top screen is read, or the tab itself would still be on
  // top and the result would be null.
  tour.settle();
  return topScreen<Screen>(tour);
}

// Used for the tab both logged out and logged in. Which of the two is shown depends only on when
// the step runs.
bool saveTab(ScreenTour& tour, const QString& name) {
  if (!mineTab(tour)) return tour.fail(QStringLiteral("no 我 tab"));
  return tour.save(name);
}

bool settingsFontSheet(ScreenTour& tour) {
  auto settings = openFromTab<VLSystemSettingViewController>(tour, &VLZMyViewController::systemSetting);
  if (!settings) return tour.fail(QStringLiteral("the settings did not open"));
  // The settings screen works on the cache when it opens. The result of the wait is not used: if
  // the work outlasts the limit, the picture is taken as the screen then stands.
  RunLoop::main().runUntil([&] { return !settings->cacheWorkRunning(); }, ScreenTour::kAnswerLimit);
  if (!tour.save(QStringLiteral("mine-settings"))) return false;
  settings->showFontSheet();
  tour.settle();
  const bool saved = tour.save(QStringLiteral("mine-settings-font-sheet"));
  // Closed through its cancel button, so that no font size is picked for the pictures that follow.
  if (auto sheet = UIActionSheet::visibleActionSheet())
    sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
  tour.settle();
  return saved;
}

// Taps "选取" on the picker's crop page, as a user does.
bool choosePicked() {
  // The title alone is not enough, as a button with the same text may exist without being on
  // screen; only a visible one can be tapped.
  auto* choose = UserInput::find<UIButton>([](const UIButton& button) {
    return button.currentTitle() == QStringLiteral("选取") && UserInput::isVisible(button);
  });
  if (choose) UserInput().tap(choose);
  // Tells the caller whether there was a button to tap, so that it can close the picker another
  // way.
  return choose != nullptr;
}

// Goes from the tab to the menu, from its second row to the form, and from there to the album and
// back. The form is kept in a variable throughout, because the picker covers it while a picture is
// chosen.
bool feedback(ScreenTour& tour) {
  auto menu = openFromTab<VLMainFeedBackViewController>(tour, &VLZMyViewController::pushFeedBack);
  if (!menu || !tour.save(QStringLiteral("mine-feedback-menu"))) return tour.fail(QStringLiteral("no feedback menu"));
  // Section 0, row 1: the second row of the menu is the one that opens the form.
  menu->didSelectRowAtIndexPath(*menu->tableView(), NSIndexPath(0, 1));
  tour.settle();
  auto form = topScreen<VLFeedBackViewController>(tour);
  if (!form) return tour.fail(QStringLiteral("no feedback form"));
  if (PhotoAlbum::picturePaths().isEmpty()) return tour.fail(QStringLiteral("the album is empty"));
  form->addImage();
  tour.settle();
  auto root = ScreenTour::rootScreen();
  // The form asks for the picker, but it is found as the screen presented by the root, just as in
  // the chat's picture step.
  auto picker = root ? std::dynamic_pointer_cast<UIImagePickerController>(root->presentedViewController()) : nullptr;
  if (!picker) return tour.fail(QStringLiteral("no image picker"));
  if (!tour.save(QStringLiteral("mine-feedback-album"))) return false;
  picker->choosePictureAtPath(PhotoAlbum::picturePaths().first());
  tour.settle();
  // Without the button the picker is cancelled, so it does not stay over the form. The form is
  // then saved without a screenshot and the step can still succeed.
  if (!choosePicked()) picker->cancel();
  tour.settle();
  form->textView()->setText(QStringLiteral("文章页的图片有时加载很慢，希望能改进。"));
  // The text is set by code and not typed, so the form is told of the change itself, as it would
  // be after a key press.
  form->textViewDidChange(*form->textView());
  tour.settle();
  return tour.save(QStringLiteral("mine-feedback-form"));
}

bool about(ScreenTour& tour) {
  auto screen = openFromTab<VLAboutVorlaViewController>(tour, &VLZMyViewController::pushAboutVorla);
  if (!screen || !tour.save(QStringLiteral("mine-about-1"))) return tour.fail(QStringLiteral("no about screen"));
  // Pages count from 0, so turning to 1 shows the picture saved as the second.
  screen->pageTurn(1);
  tour.settle();
  const bool saved = tour.save(QStringLiteral("mine-about-2"));
  tour.backToRoot();
  return saved;
}

// A missing page is reported as a missing login, since the row leads to this screen only for a
// logged-in user.
bool invitation(ScreenTour& tour) {
  auto screen = openFromTab<VLInvationCodeViewController>(tour, &VLZMyViewController::invationCode);
  if (!screen) return tour.fail(QStringLiteral("the invitation page needs a logged-in user"));
  RunLoop::main().runUntil([&] { return !screen->webView()->isLoading(); }, ScreenTour::kAnswerLimit);
  tour.settle();
  // The failure view counts only while it is attached to a parent; it may exist without being
  // shown. A failed load is saved under a name of its own and does not fail the step.
  const bool failed = screen->failView() && screen->failView()->superview();
  return tour.save(failed ? QStringLiteral("mine-invitation-failed") : QStringLiteral("mine-invitation"));
}

// The banner articles of the recommend page; empty when the server does not answer.
QJsonArray recommendBanner(ScreenTour& tour) {
  // Filled by the reply. The error callback does nothing, so a failed request leaves the array
  // empty and the callers decide how many articles they need.
  QJsonArray banner;
  VLHTTPTool::getRequestWithUrlStr(
      VLServerBase::longBase() + QStringLiteral("/recommend/getRecommendPage"), std::nullopt,
      [&banner](const QJsonValue& reply) { banner = jsonArray(jsonObject(reply), u"title"); }, [](const NSError&) {});
  // The callback writes to the local array, so the reply has to be handled before it is returned.
  tour.settle();
  return banner;
}

// Puts an article into the record that the article screen and insertCollect share. Neither is
// given an article as an argument, so this has to be called before either of them is used.
void fillArticleRecord(const QJsonValue& article) {
  VLWebviewInfoModel::newinstance()->setWebviewInfoArticleModel(
      *VLHomeArticleModel::arcticleModelWithDictionary(jsonObject(article)));
}

// The first two banner articles, opened one after the other as a reader opens them.
bool openTwoArticles(ScreenTour& tour) {
  const QJsonArray banner = recommendBanner(tour);
  if (banner.size() < 2) return tour.fail(QStringLiteral("the recommend page has no two articles"));
  for (int i = 0; i < 2; ++i) {
    // The record holds one article at a time, so it is filled again before each screen is made.
    fillArticleRecord(banner.at(i));
    auto screen = std::make_shared<VLInfoWebViewController>();
    screen->setHidesBottomBarWhenPushed(true);
    if (!tour.push(screen)) return false;
    // The page gets time to load before it is left. A page that is still loading at the limit is
    // closed all the same, and the step goes on.
    RunLoop::main().runUntil([&] { return !screen->infoTableVC()->webview()->isLoading(); }, ScreenTour::kAnswerLimit);
    tour.settle();
    // Each article is opened from the tab itself; otherwise the second would be stacked on the
    // first.
    tour.backToRoot();
  }
  return true;
}

// Logged out: the first banner article collected as the article page collects it, then the local collections.
bool collectionsLoggedOut(ScreenTour& tour) {
  const QJsonArray banner = recommendBanner(tour);
  if (banner.isEmpty()) return tour.fail(QStringLiteral("the recommend page has no article"));
  fillArticleRecord(banner.at(0));
  // Takes the article from the record filled just above, the same way the article page would.
  if (!VLWebviewFootAndCollectModel::insertCollect()) return tour.fail(QStringLiteral("the article was not collected"));
  if (!openFromTab<VLMyCollectionViewController>(tour, &VLZMyViewController::pushCollection)) {
    return tour.fail(QStringLiteral("the collections did not open"));
  }
  const bool saved = tour.save(QStringLiteral("mine-collections-logged-out"));
  tour.backToRoot();
  return saved;
}

// Saves the list, then switches it to edit mode and selects up to two rows for the second picture.
// Nothing is deleted, as the step only marks the rows and leaves.
bool collectionsLoggedIn(ScreenTour& tour) {
  auto screen = openFromTab<VLMyCollectionViewController>(tour, &VLZMyViewController::pushCollection);
  if (!screen) return tour.fail(QStringLiteral("the collections did not open"));
  if (!tour.save(QStringLiteral("mine-collections"))) return false;
  screen->beginDelete();
  tour.settle();
  for (qint64 row : {0, 1}) {
    // With one collection only row 0 is selected, and with none the edit mode is saved without a
    // selection.
    if (row < screen->dataSourceArray().size())
      screen->didSelectRowAtIndexPath(*screen->tableView(), NSIndexPath(0, row));
  }
  tour.settle();
  const bool saved = tour.save(QStringLiteral("mine-collections-edit"));
  tour.backToRoot();
  return saved;
}

bool history(ScreenTour& tour) {
  // The tab comes first because the articles are pushed on whichever tab is visible. If it is
  // missing, the second call is skipped.
  if (!mineTab(tour) || !openTwoArticles(tour)) return tour.fail(QStringLiteral("no articles were opened"));
  // Opened anew after the reading, so the list is built with both articles already visited.
  if (!openFromTab<VLMyFooterViewController>(tour, &VLZMyViewController::pushFooter)) {
    return tour.fail(QStringLiteral("the history did not open"));
  }
  return tour.save(QStringLiteral("mine-history"));
}

// No screen opens the messages; the tour pushes them on the tab as an opener would.
bool messages(ScreenTour& tour) {
  if (!mineTab(tour)) return tour.fail(QStringLiteral("no 我 tab"));
  auto screen = std::make_shared<VLMessageViewController>();
  screen->setHidesBottomBarWhenPushed(true);
  if (!tour.push(screen)) return false;
  if (!tour.save(QStringLiteral("mine-messages-replies"))) return false;
  // The screen is handed its own button, as a tap on it would do, and switches from the replies to
  // the praise page.
  screen->changeView(*screen->thumbupBtn());
  tour.settle();
  return tour.save(QStringLiteral("mine-messages-praise"));
}

}  // namespace

namespace ScreenTourSteps {

// These steps belong before the login. The article is collected first, so the tab is saved
// afterwards with that collection already made.
void addMineLoggedOutSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("mine-collections-logged-out"), collectionsLoggedOut);
  tour.addStep(QStringLiteral("mine-logged-out"),
               [](ScreenTour& t) { return saveTab(t, QStringLiteral("mine-logged-out")); });
}

// Several of these steps leave their page open. That is harmless to the next one, since each
// begins through mineTab, which returns to the root. A step added here should start the same way.
void addMineSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("mine-logged-in"),
               [](ScreenTour& t) { return saveTab(t, QStringLiteral("mine-logged-in")); });
  tour.addStep(QStringLiteral("mine-settings"), settingsFontSheet);
  tour.addStep(QStringLiteral("mine-feedback"), feedback);
  tour.addStep(QStringLiteral("mine-about"), about);
  tour.addStep(QStringLiteral("mine-invitation"), invitation);
  tour.addStep(QStringLiteral("mine-history"), history);
  tour.addStep(QStringLiteral("mine-messages"), messages);
  tour.addStep(QStringLiteral("mine-collections"), collectionsLoggedIn);
}

}  // namespace ScreenTourSteps

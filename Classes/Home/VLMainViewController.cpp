/*
 * Drives the home tab from one signal, the pager's content offset: a movement reaches
 * pagerDidMove, which first makes the pages coming into view, then updates the underline and the
 * selected title, and last posts a reload if the current page is stale. Account and network
 * notifications raise the stale flags; login and logout also reload the page in view. The
 * constructor subscribes to these before any view exists, so their handlers must cope with a null
 * pager. viewDidLoad builds the bar, the pager and the recommend page in that order, because each
 * needs the frame or view made before it.
 */
#include "VLMainViewController.h"

#include "CascadeFlowLayout.h"
#include "VLChannelPage.h"
#include "VLAbilityTableViewController.h"
#include "VLArticleOpener.h"
#include "VLHomeMainTableViewController.h"
#include "VLInterestCollectionViewController.h"
#include "VLSubjectTableViewController.h"
#include "navViews.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Foundation/WeakSelf.h"
#include "Kits/AnalyticsKit.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLPalette.h"
#include "Other/VLRoutes.h"
#include "Other/VLScreenClass.h"
#include "Other/VLWhetherLoginModel.h"
#include "Other/VLWhetherReachableModel.h"
#include "UIKit/ProgressHUD.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"

#include <cmath>

namespace {

// viewWillAppear begins a page view for each of these names and viewWillDisappear ends them, so
// both must walk this same list for the begins and ends to pair up. It is built once, on the first
// call.
const QStringList& pageViewNames() {
  static const QStringList names{
      QStringLiteral("老用户点击订阅"),     QStringLiteral("注册成功后点击订阅"),
      QStringLiteral("点击主界面学科"),     QStringLiteral("点击主界面能力"),
      QStringLiteral("点击主界面规划"),     QStringLiteral("点击主界面兴趣"),
      QStringLiteral("滑动到主界面的学科"), QStringLiteral("滑动到主界面的能力"),
      QStringLiteral("滑动到主界面的规划"), QStringLiteral("滑动到主界面的兴趣"),
      QStringLiteral("点击出现侧滑"),       QStringLiteral("点击侧滑的头像进入登录或者注册")};
  return names;
}


QString focusUpdateName(int page) { return QStringLiteral("FOCUS_UPDATE_%1").arg(page); }

// Analytics events of pages 1 to 4; page 0 and any other index log nothing.
void logPageEvent(quint64 index, const char* const (&events)[4]) {
  // The table starts at page 1, hence the shift: index 3 logs events[2], the planning event.
  if (index >= 1 && index <= 4) AnalyticsKit::event(QString::fromUtf8(events[index - 1]));
}

}  // namespace

VLMainViewController::VLMainViewController() {
  auto& center = NotificationCenter::defaultCenter();
  subscriptions_.push_back(
      center.addObserver(this, &VLMainViewController::localRelogin, QStringLiteral("LOCAL_RELOGIN")));
  subscriptions_.push_back(
      center.addObserver(this, &VLMainViewController::userReloginSucceed, QStringLiteral("USER_RELOGIN_SUCCEED")));
  subscriptions_.push_back(
      center.addObserver(this, &VLMainViewController::notReachable, QStringLiteral("NotReachable")));
  subscriptions_.push_back(
      center.addObserver(this, &VLMainViewController::clickOneRemote, QStringLiteral("ClickOneRemote")));
  subscriptions_.push_back(
      center.addObserver(this, &VLMainViewController::presentLogin, QStringLiteral("chongxindenglu")));
}

void VLMainViewController::viewDidLoad() {
  // The channel bar sits right under the navigation bar, over a view that reaches under it.
  setEdgesForExtendedLayout(UIRectEdge::All);
  setExtendedLayoutIncludesOpaqueBars(true);
  view()->setBackgroundColor(QColor(Qt::white));
  addNavigationItem();
  if (VLCommonSingleValueModel::newinstance()->TitleIsroot) pushArticleScreen(true);
  addChannelBar();
  addPager();
  addRecommendPage();
  view()->addSubview(navView_);
  // Added after the bar, so the underline is drawn over the bar's bottom edge.
  view()->addSubview(sliderView_);
  view()->addSubview(scrol_);
  // Attached only once the bar, underline and pager exist, since pagerDidMove uses the first two
  // without null checks. The weak reference makes a movement that arrives after the container is
  // gone do nothing.
  subscriptions_.push_back(
      scrol_->addContentOffsetObserver([weak = weakSelf(this)](const CGPoint&, const CGPoint& offset) {
        if (auto container = weak.lock()) container->pagerDidMove(offset);
      }));
  subscriptions_.push_back(
      NotificationCenter::defaultCenter().addObserver(this, UIApplicationWillChangeStatusBarFrameNotification, nullptr,
                                                      [this](const Notification&) { DidChangeStatusBarFrame(); }));
  // Called once by hand because placePage sets the recommend list's height without the status
  // bar's share.
  DidChangeStatusBarFrame();
  // The watcher starts after the first frame, so the network is read once it does. The overlay fades in from
  // nothing, so the first frame never shows it: measuring its bold label then would load a second face of the CJK
  // font for nothing.
  VLWhetherReachableModel::whenAnswerable([weak = weakSelf(this)](bool reachable) {
    if (reachable) return;
    RunLoop::main().post([weak] {
      if (auto self = weak.lock()) self->showNoNetworkOverlay();
    });
  });
}

void VLMainViewController::addNavigationItem() {
  auto button =
      std::make_shared<UIBarButtonItem>(UIImage::imageNamed(QStringLiteral("subscribe")), UIBarButtonItemStyle::Plain,
                                        [this](UIBarButtonItem&) { subscribe(); });
  navigationItem()->setRightBarButtonItem(button);
  auto title = std::make_shared<UIImageView>(CGRect(0, 0, 40, 20));
  title->setContentMode(UIViewContentMode::ScaleAspectFit);
  title->setImage(UIImage::imageNamed(QStringLiteral("vorlaTitle")));
  navigationItem()->setTitleView(title);
  if (auto navigation = navigationController()) navigation->navigationBar()->setBarTintColor(VLPalette::kBar);
}

void VLMainViewController::addChannelBar() {
  const CGFloat W = VLScreenClass::width();
  const CGFloat barTop = UIApplication::kStatusBarHeight + UINavigationBar::kHeight;
  navView_ = std::make_shared<navViews>(CGRect(0, barTop, W, navViews::kHeight));
  navView_->setDelegate(sharedSelf(this));
  navView_->setNavDelegate(std::static_pointer_cast<navViewsDelegate>(sharedSelf(this)));
  const CGRect bar = navView_->frame();
  // Each of the five channels gets a fifth of the width, with 5 points free on either side of the
  // underline. On a 375-point screen a slot is 75 wide, so the underline starts at x = 5 and is 65
  // wide.
  sliderView_ = std::make_shared<UIView>(CGRect(5, bar.bottom() - 3, W / 5 - 10, 3));
  sliderView_->setBackgroundColor(VLPalette::kAccent);
  sliderView_->layer().setCornerRadius(1);
  sliderView_->setClipsToBounds(true);
  // Matches the pager's starting offset of 0. It must be set before the first pager movement,
  // which recolours oldButton_ without checking it for null.
  oldButton_ = navView_->buttonArray().front();
  oldButton_->setTitleColor(VLPalette::kAccentText, UIControlState::Normal);
}

void VLMainViewController::addPager() {
  const CGFloat W = VLScreenClass::width();
  const CGFloat top = navView_->frame().bottom();
  // Kept as the full height down to the screen's bottom edge; the tab bar and status bar shares
  // are subtracted wherever a list's height is set.
  pagerHeight_ = UIScreen::mainScreen().bounds().height() - top;
  scrol_ = std::make_shared<UIScrollView>(CGRect(0, top, W, pagerHeight_));
  // A content height of 0 leaves nothing to scroll vertically, so vertical drags are left to the
  // lists. At a width of 375 the content is 1875 wide and offsets run from 0 to 1500, that is
  // pages 0 to 4.
  scrol_->setContentSize(CGSize(kPageCount * W, 0));
  scrol_->setBounces(false);
  scrol_->setPagingEnabled(true);
  scrol_->setShowsHorizontalScrollIndicator(false);
  scrol_->setShowsVerticalScrollIndicator(false);
  scrol_->setContentOffset(CGPoint(0, 0));
  scrol_->setDirectionalLockEnabled(true);
  // UIKit honours a status bar tap only when a single scroll view on screen accepts it. The pager
  // therefore declines, and only the current page's list accepts.
  scrol_->setScrollsToTop(false);
  scrol_->setDelegate(std::static_pointer_cast<UIScrollViewDelegate>(sharedSelf(this)));
}

void VLMainViewController::addRecommendPage() {
  recViewController_ = std::make_shared<VLHomeMainTableViewController>();
  recViewController_->setItemNumber(0);
  // Placed directly rather than through addChannelPage, as page 0 is never sent a reload
  // notification and needs no observer.
  placePage(0, recViewController_, recViewController_->tableView());
}

void VLMainViewController::addChannelPageIfShown(int index) {
  // A filled slot ends the call here, so this can run on each pager movement and still make a page
  // just once. Page 0 is refused because it was made with the container.
  if (index < 1 || index >= kPageCount || tableVCArray_[size_t(index)] || !scrol_) return;
  if (index == 4) {
    auto interest = std::make_shared<VLInterestCollectionViewController>(std::make_shared<CascadeFlowLayout>());
    interest->setItemNumber(5);
    interest->setIsFirstAddTable(true);
    addChannelPage(index, interest, interest->collectionView(), [weak = std::weak_ptr(interest)] {
      if (auto channel = weak.lock()) channel->updateFocus();
    });
    return;
  }
  std::shared_ptr<VLChannelTableViewController> page;
  // Pages 1 and 3 share the subject controller and differ by their item number, 2 and 4. Item
  // numbers of the channel pages are the page index plus one, so the two must not be mixed up.
  if (index == 2) page = std::make_shared<VLAbilityTableViewController>();
  else page = std::make_shared<VLSubjectTableViewController>();
  page->setItemNumber(index + 1);
  page->setIsFirstAddTable(true);
  // The result is dropped on purpose: asking for the view makes the controller load it, before its
  // table is taken below.
  page->view();
  // The callback holds the page weakly; ownership stays with tableVCArray_.
  addChannelPage(index, page, page->tableView(), [weak = std::weak_ptr(page)] {
    if (auto channel = weak.lock()) channel->updateFocus();
  });
}

void VLMainViewController::addShownChannelPages(const CGPoint& offset) {
  const CGFloat W = VLScreenClass::width();
  // Guards the division below against a screen width that is not known yet.
  if (W <= 0) return;
  // A page is made when any of it comes into the pager's bounds: the one at the left edge and the one after it.
  const int first = int(std::floor(offset.x() / W));
  addChannelPageIfShown(first);
  // At width 375 an offset of 400 gives first = 1 and shows part of page 2 as well, so both are
  // made. At exactly 375 page 1 fills the pager and page 2 is not made yet.
  if (offset.x() > first * W) addChannelPageIfShown(first + 1);
}

void VLMainViewController::placePage(int index, const std::shared_ptr<UIViewController>& page,
                                     const std::shared_ptr<UIScrollView>& list) {
  const CGFloat W = VLScreenClass::width();
  // Pages lie side by side in the pager's content: page 3 starts at x = 1125 on a 375-point
  // screen. The status bar's share is not yet taken off the height here.
  list->setFrame(CGRect(index * W, 0, W, pagerHeight_ - kTabBarRoom));
  list->setScrollsToTop(index == currentPage());
  tableVCArray_[size_t(index)] = page;
  pageLists_[size_t(index)] = list;
  scrol_->addSubview(list);
  addChildViewController(page);
}

void VLMainViewController::addChannelPage(int index, const std::shared_ptr<UIViewController>& page,
                                          const std::shared_ptr<UIScrollView>& list,
                                          std::function<void()> updateFocus) {
  // Refusing a slot already in use also prevents a second observer, which would make the page
  // reload twice for one notification.
  if (index < 1 || index >= kPageCount || !page || !list || !scrol_ || tableVCArray_[size_t(index)]) return;
  placePage(index, page, list);
  subscriptions_.push_back(NotificationCenter::defaultCenter().addObserver(
      page.get(), focusUpdateName(index), nullptr, [updateFocus = std::move(updateFocus)](const Notification&) {
        if (updateFocus) updateFocus();
      }));
  // Shortens the new list by the status bar's current share, which placePage left out.
  DidChangeStatusBarFrame();
}

void VLMainViewController::showNoNetworkOverlay() {
  auto hud = ProgressHUD::showHUDAddedTo(view(), true);
  hud->setMode(ProgressHUDMode::CustomView);
  hud->setCustomView(std::make_shared<UIImageView>(UIImage::imageNamed(QStringLiteral("close_white"))));
  hud->setLabelText(QStringLiteral("漏网了"));
  hud->hide(true, 2.0);
}

void VLMainViewController::DidChangeStatusBarFrame() {
  // The two shares add up: a list is shorter than the pager by 49 points with neither, 69 with one
  // and 89 with both. Heights are computed from pagerHeight_ each time, not from the old frame, so
  // repeated calls do not shrink a list further.
  CGFloat extra = 0;
  if (VLCommonSingleValueModel::newinstance()->isFinishLaunching) extra += 20;
  if (UIApplication::sharedApplication().statusBarFrame().height() == 40) extra += 20;
  for (const auto& list : pageLists_) {
    if (!list) continue;
    CGRect frame = list->frame();
    frame.setHeight(pagerHeight_ - kTabBarRoom - extra);
    list->setFrame(frame);
  }
}

// Rounds to the nearest page, and exactly half way counts as the next one: at width 375 an offset
// of 187 is page 0 and 187.5 is page 1. Before the pager exists the answer is 0, which makes the
// account handlers skip their reload.
int VLMainViewController::currentPage() const {
  if (!scrol_) return 0;
  return int(std::floor(scrol_->contentOffset().x() / VLScreenClass::width() + 0.5));
}

void VLMainViewController::pagerDidMove(const CGPoint& offset) {
  // Must come before the notification at the end: a page registers its observer when it is made,
  // so a reload posted earlier would reach nobody and its flag would already be cleared.
  addShownChannelPages(offset);
  const CGFloat W = VLScreenClass::width();
  if (offset.x() > 0) {
    const CGRect slider = sliderView_->frame();
    // The underline travels a fifth of the pager's distance: an offset of 750 on a 375-point
    // screen puts it at x = 155, 5 points into the third slot.
    sliderView_->setFrame(CGRect(offset.x() / 5 + 5, slider.top(), W / 5 - 10, 3));
  }
  const int p = currentPage();
  if (p < 0 || p >= kPageCount) return;
  // What is stored is the page index, not a distance in points.
  VLCommonSingleValueModel::newinstance()->FindContentOffSet = p;
  // The old title is reset before the new one is highlighted. While the page stays the same both
  // are one button, and the reverse order would leave it without its highlight.
  oldButton_->setTitleColor(VLPalette::kSecondaryText, UIControlState::Normal);
  oldButton_ = navView_->buttonArray().at(size_t(p));
  oldButton_->setTitleColor(VLPalette::kAccentText, UIControlState::Normal);
  for (int page = 0; page < kPageCount; ++page) {
    if (pageLists_[size_t(page)]) pageLists_[size_t(page)]->setScrollsToTop(page == p);
  }
  const bool reachable = VLWhetherReachableModel::whetherReachable();
  // takePageRefresh stands first so that it runs for page 0 too and clears its flag, although
  // nothing is posted for that page. Since the flag is cleared on first use, the many movements of
  // one swipe post at most one reload per page.
  if (takePageRefresh(p, reachable, VLWhetherLoginModel::userWhetherLogin()) && p != 0) {
    NotificationCenter::defaultCenter().postNotificationName(focusUpdateName(p));
  }
}

// Only the list of the present state is read and cleared. If page 2 is first reached offline,
// NotReachable_[2] is used up while isFirstusing_[2] stays set, so a logged-in user's page 2
// reloads on a later pager movement once the network is back.
bool VLMainViewController::takePageRefresh(int page, bool reachable, bool loggedIn) {
  if (page < 0 || page >= kPageCount) return false;
  PageFlags& flags = !reachable ? NotReachable_ : loggedIn ? isFirstusing_ : isNoLoginFirstusing_;
  const bool refresh = flags[size_t(page)];
  flags[size_t(page)] = false;
  return refresh;
}

void VLMainViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView) {
  // Clamped before the cast, because a negative page would turn into a huge unsigned index.
  if (&scrollView == scrol_.get()) slideToTypeOneButton(quint64(std::max(0, currentPage())));
}

void VLMainViewController::changeMainTypeOneButton(quint64 index) {
  logPageEvent(index, {"main_subject", "main_ability", "main_plan", "main_interest"});
}

void VLMainViewController::slideToTypeOneButton(quint64 index) {
  logPageEvent(index, {"mainSlide_subject", "mainSlide_ability", "mainSlide_plan", "mainSlide_interest"});
}

void VLMainViewController::markVisible() {
  auto record = VLCommonSingleValueModel::newinstance();
  record->isMain = true;
  record->isTopic = false;
  record->isMyView = false;
  // Cleared too, so that only one tab root acts on an app-wide event.
  record->isVorlaAdd = false;
}

void VLMainViewController::viewWillAppear(bool animated) {
  for (const QString& name : pageViewNames()) AnalyticsKit::beginLogPageView(name);
  markVisible();
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
}

void VLMainViewController::viewDidAppear(bool animated) {
  // The navigation bar is shared with the screens pushed on the same controller, and viewDidLoad
  // runs only once, so the colour is applied again on each appearance.
  if (auto navigation = navigationController()) navigation->navigationBar()->setBarTintColor(VLPalette::kBar);
}

void VLMainViewController::viewWillDisappear(bool animated) {
  for (const QString& name : pageViewNames()) AnalyticsKit::endLogPageView(name);
}

void VLMainViewController::localRelogin(const Notification&) {
  isNoLoginFirstusing_.fill(true);
  // Nothing of the account that logged out stays on a page: every page drops its list now.
  for (const auto& page : tableVCArray_) {
    // The cast gives null for slots not made yet and for pages that are not channel pages, and
    // both are passed over. Lists are dropped before the reload below, so that it fills an empty
    // page.
    if (auto channel = std::dynamic_pointer_cast<VLChannelPage>(page)) channel->dropList();
  }
  reloadShownPage(isNoLoginFirstusing_);
}

void VLMainViewController::userReloginSucceed(const Notification&) {
  // Marks all pages stale for the logged-in state; those not in view reload when the pager next
  // reaches them.
  isFirstusing_.fill(true);
  reloadShownPage(isFirstusing_);
}

void VLMainViewController::reloadShownPage(PageFlags& flags) {
  // The page in view shows the new account's channel at once rather than at the next swipe; page 0 is the same for
  // everybody.
  const int shown = currentPage();
  if (shown <= 0 || shown >= kPageCount) return;
  // Cleared before posting, or the next small movement of the pager would find the page still
  // stale and reload it a second time.
  flags[size_t(shown)] = false;
  NotificationCenter::defaultCenter().postNotificationName(focusUpdateName(shown));
}

// Only marks the pages: nothing reloads until the pager next moves, and then each page announces
// itself once while the network is away.
void VLMainViewController::notReachable(const Notification&) { NotReachable_.fill(true); }

void VLMainViewController::clickOneRemote(const Notification&) {
  auto record = VLCommonSingleValueModel::newinstance();
  // Both must hold: an article is waiting to be opened, and this tab root is the visible one
  // according to the shared record.
  if (!record->TitleIsroot || !record->isMain) return;
  // The flag stays set when nothing could be pushed, so the article is not lost.
  if (pushArticleScreen(true)) record->TitleIsroot = false;
}

bool VLMainViewController::pushArticleScreen(bool animated) {
  return VLArticleOpener::pushArticleScreen(*this, animated);
}

void VLMainViewController::presentLogin(const Notification&) {
  AnalyticsKit::event(QStringLiteral("clickSideSlideHeadToLoginOrRegister"));
  VLRoutes::present(*this, VLLoginRoute{.whiteBackground = true,
                                        .hidesBottomBarWhenPushed = true,
                                        .transitionStyle = UIModalTransitionStyle::CrossDissolve});
}

void VLMainViewController::subscribe() {
  auto record = VLCommonSingleValueModel::newinstance();
  // A one-time mark: the first tap after a registration logs "firstSubscribe" and clears it, and
  // later taps log "subscribe". The same screen opens either way.
  if (record->whetherRegisterSuccess) {
    AnalyticsKit::event(QStringLiteral("firstSubscribe"));
    record->whetherRegisterSuccess = false;
  } else {
    AnalyticsKit::event(QStringLiteral("subscribe"));
  }
  VLRoutes::push(*this, VLSubscriptionRoute{.segmentIndex = 0});
}

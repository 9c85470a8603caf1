/*
 * Builds a grouped table whose rows are found by section and row in three parallel lists: the row
 * counts, the titles and the actions of didSelectRowAtIndexPath. A row added or moved in one has
 * to be changed in the others, and in the icons the cell picks by index path. The login state is
 * not copied here: whoever fills the profile cell reads the shared session at that moment, so a
 * refresh is a refill or a row reload. Notifications are subscribed to in the constructor and may
 * come before the table exists, so the refresh methods test tableView_ first.
 */
#include "VLZMyViewController.h"

#include "VLAboutVorlaViewController.h"
#include "VLInvationCodeViewController.h"
#include "VLMainFeedBackViewController.h"
#include "VLMyCollectionViewController.h"
#include "VLMyFooterViewController.h"
#include "VLSystemSettingViewController.h"
#include "VLZMyHeadView.h"
#include "VLZMyTableViewCell.h"

#include "Account/VL_RegisterAndLoginViewController.h"
#include "Foundation/NotificationCenter.h"
#include "Kits/AnalyticsKit.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLPalette.h"
#include "Other/VLToast.h"
#include "Other/VLRoutes.h"
#include "Other/VLScreenClass.h"
#include "Other/VLServerBase.h"
#include "Other/VLShareView.h"
#include "Other/VLVisibleTab.h"
#include "Other/VLWhetherLoginModel.h"
#include "Other/VLWhetherReachableModel.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"

namespace {

const QString kProfileIdentifier = QStringLiteral("oneCell");
const NSIndexPath kProfileRow(0, 0);
// UIKit reads a height of zero in a grouped table as a request for its default gap, so a gap is
// closed with a tiny positive height instead.
constexpr CGFloat kAlmostNothing = 0.01;

// Rows per section; section 2 names the points shop too but shows one row.
constexpr qint64 kMyRowCounts[] = {1, 3, 1, 5};

// The empty first list stands for the profile section, which has no title; it keeps the outer
// index equal to the section number.
const QList<QStringList>& myRowTitles() {
  static const QList<QStringList> titles{
      {},
      {QStringLiteral("我的订阅"), QStringLiteral("我的收藏"), QStringLiteral("我的足迹")},
      {QStringLiteral("日积Vorla"), QStringLiteral("助力商城")},
      {QStringLiteral("通用设置"), QStringLiteral("分享Vorla"), QStringLiteral("邀请码"), QStringLiteral("意见反馈"),
       QStringLiteral("关于我们")}};
  return titles;
}


}  // namespace

VLZMyViewController::VLZMyViewController() {
  // The table starts under the bar and ends over the tab bar.
  setEdgesForExtendedLayout(UIRectEdge::None);
  // The handlers work on a bare this, so the three subscriptions are kept in members and end
  // together with the controller.
  clickOneRemoteSubscription_ = NotificationCenter::defaultCenter().addObserver(
      this, &VLZMyViewController::clickOneRemote, VLVisibleTab::clickOneRemoteNotification);
  reloginSubscription_ = NotificationCenter::defaultCenter().addObserver(
      this, QStringLiteral("USER_RELOGIN_SUCCEED"), nullptr, [this](const Notification&) { getLogin(); });
  // The photo comes separately from the login, so its arrival only refills the cell that is
  // already there, without a row animation.
  photoSubscription_ = NotificationCenter::defaultCenter().addObserver(
      this, VLLoginSingle::kUserPhotoArrivedNotification, nullptr, [this](const Notification&) { profileSaved(); });
}

// QList::value gives an empty list or string for an index out of range, so an unknown row yields
// an empty title instead of a failed access. For example, section 3 row 2 gives "邀请码", and section
// 0 row 0 gives an empty string.
QString VLZMyViewController::titleAt(const NSIndexPath& indexPath) {
  return myRowTitles().value(indexPath.section()).value(indexPath.row());
}

std::shared_ptr<UITableView> VLZMyViewController::tableView() {
  if (tableView_) return tableView_;
  // This frame is only a start: viewDidLayoutSubviews replaces it with the bounds of the view.
  const CGRect screen = UIScreen::mainScreen().bounds();
  tableView_ =
      std::make_shared<UITableView>(CGRect(0, 0, screen.width(), screen.height() - 49), UITableViewStyle::Grouped);
  // sharedSelf needs a controller that a shared_ptr already owns, so tableView() must not be
  // called from the constructor.
  tableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(sharedSelf(this)));
  tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(sharedSelf(this)));
  tableView_->setBackgroundColor(VLPalette::kPaleBackground);
  tableView_->setShowsVerticalScrollIndicator(false);
  tableView_->setShowsHorizontalScrollIndicator(false);
  tableView_->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  return tableView_;
}

void VLZMyViewController::viewDidLoad() {
  view()->setBackgroundColor(QColor(Qt::white));
  addNavigationItem();
  view()->addSubview(tableView());
}

// Goes through tableView(), not tableView_, so a layout pass that came first would make the table
// rather than meet a null pointer.
void VLZMyViewController::viewDidLayoutSubviews() { tableView()->setFrame(view()->bounds()); }

void VLZMyViewController::addNavigationItem() {
  auto title = std::make_shared<UIImageView>(CGRect(0, 0, 40, 30));
  title->setContentMode(UIViewContentMode::ScaleAspectFit);
  title->setImage(UIImage::imageNamed(QStringLiteral("myTitle")));
  navigationItem()->setTitleView(title);
  // The controller owns its navigation item and thereby this button; a strong capture in the
  // handler would close a cycle and keep the page alive.
  navigationItem()->setRightBarButtonItem(
      std::make_shared<UIBarButtonItem>(QStringLiteral("会话"), UIBarButtonItemStyle::Plain, [weak = weakSelf(this)](UIBarButtonItem&) {
        if (auto tab = weak.lock()) tab->pushChatList();
      }));
  dressBar();
}

void VLZMyViewController::dressBar() {
  // Without a navigation controller there is no bar to colour. viewWillAppear calls this again, so
  // a page that was loaded before it was wrapped still gets its colours.
  auto navigation = navigationController();
  if (!navigation) return;
  navigation->navigationBar()->setBarTintColor(VLPalette::kBar);
  navigation->navigationBar()->setTintColor(Qt::white);
}

// The bar and the status bar are shared with other screens, so their state is set again at each
// appearance and not just once at load. The bar is shown without animation.
void VLZMyViewController::viewWillAppear(bool animated) {
  if (auto navigation = navigationController()) {
    navigation->setNavigationBarHidden(false, false);
  }
  dressBar();
  UIApplication::sharedApplication().setStatusBarStyle(UIStatusBarStyle::LightContent);
  VLVisibleTab::markVisible(VLTab::MyView);
}

void VLZMyViewController::clickOneRemote(const Notification&) { VLVisibleTab::openPushedArticle(VLTab::MyView, *this); }

// The table

qint64 VLZMyViewController::numberOfRowsInSection(UITableView&, qint64 section) {
  // The range test guards the array read. The 4 is both the length of kMyRowCounts and the answer
  // of numberOfSectionsInTableView, so all three change together.
  return section >= 0 && section < 4 ? kMyRowCounts[section] : 0;
}

std::shared_ptr<UITableViewCell> VLZMyViewController::cellForRowAtIndexPath(UITableView&,
                                                                            const NSIndexPath& indexPath) {
  const bool profile = indexPath.section() == 0;
  // A cell is laid out for one index path in its constructor, icon included, so a new one is made
  // for each request and none is dequeued; a reused cell would carry the layout of another row.
  auto cell = std::make_shared<VLZMyTableViewCell>(UITableViewCellStyle::Default,
                                                   profile ? kProfileIdentifier : QString(), indexPath);
  if (profile) {
    fillProfileCell(*cell);
  } else {
    cell->nameLabel()->setText(titleAt(indexPath));
  }
  return cell;
}

std::shared_ptr<UIImage> VLZMyViewController::profileAvatar() {
  auto session = VLLoginSingle::newinstance();
  // Both conditions count. getOutLogin clears only the flag, so a photo may still lie in the
  // session after a logout and must not be shown; a logged-in user whose photo has not arrived
  // gets the default picture.
  if (session->isLogined && session->userPhoto) return session->userPhoto;
  return UIImage::imageNamed(kDefaultAvatar);
}

// Used both for new cells and for refilling the one on screen, so it sets the avatar and the name
// in either login state and leaves nothing from the previous user.
void VLZMyViewController::fillProfileCell(VLZMyTableViewCell& cell) {
  cell.userImageView()->setImage(profileAvatar());
  if (VLLoginSingle::newinstance()->isLogined) {
    cell.setNameLabelandGrade();
  } else {
    cell.nameLabel()->setText(QStringLiteral("点击登录"));
  }
}

std::optional<CGFloat> VLZMyViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  return indexPath.section() == 0 ? VLZMyTableViewCell::profileRowHeight() : VLZMyTableViewCell::rowHeight();
}

std::optional<CGFloat> VLZMyViewController::heightForHeaderInSection(UITableView&, qint64 section) {
  // Scales with the screen: 30 points at a height of 736, about 27 at 667. viewForHeaderInSection
  // repeats the formula for the view's own frame, so the two must stay equal.
  return section == 0 ? kAlmostNothing : VLScreenClass::height() * 30 / 736;
}

std::optional<CGFloat> VLZMyViewController::heightForFooterInSection(UITableView&, qint64) { return kAlmostNothing; }

std::shared_ptr<UIView> VLZMyViewController::viewForHeaderInSection(UITableView&, qint64 section) {
  // The profile section has no heading; its header height is the tiny one above.
  if (section == 0) return nullptr;
  return std::make_shared<VLZMyHeadView>(
      CGRect(0, 0, UIScreen::mainScreen().bounds().width(), VLScreenClass::height() * 30 / 736), section);
}

void VLZMyViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  using Action = void (VLZMyViewController::*)();
  // Member function pointers in the same order as the titles, so section 3 row 2, "邀请码", runs
  // invationCode.
  static const QList<QList<Action>> actions{
      {&VLZMyViewController::personLogin},
      {&VLZMyViewController::pushMySubscribe, &VLZMyViewController::pushCollection, &VLZMyViewController::pushFooter},
      {&VLZMyViewController::pushDayAccumulateVorla, &VLZMyViewController::pushShop},
      {&VLZMyViewController::systemSetting, &VLZMyViewController::share, &VLZMyViewController::invationCode,
       &VLZMyViewController::pushFeedBack, &VLZMyViewController::pushAboutVorla}};
  // value() returns a null member pointer for an index outside the lists, and the test below then
  // ignores the tap.
  const auto row = actions.value(indexPath.section()).value(indexPath.row());
  if (row) (this->*row)();
}

// Profile

std::shared_ptr<VLZMyTableViewCell> VLZMyViewController::profileCell() {
  // Reads tableView_ directly so that a notification does not create the table early. The result
  // is null before the table is made, and in UIKit also while the row is off screen, so callers
  // check it; such a row is filled from the session when the table next asks for it.
  return tableView_ ? std::dynamic_pointer_cast<VLZMyTableViewCell>(tableView_->cellForRowAtIndexPath(kProfileRow))
                    : nullptr;
}

void VLZMyViewController::getLogin() {
  // With no table there is nothing to refresh; the first profile cell will read the session
  // anyway.
  if (!tableView_) return;
  tableView_->reloadRowsAtIndexPaths({kProfileRow}, UITableViewRowAnimation::Automatic);
  // Writes the present session into the cell the table holds after the reload.
  if (auto cell = profileCell()) fillProfileCell(*cell);
}

void VLZMyViewController::getOutLogin() {
  // The flag has to be cleared before the reload, because the new cell reads it to choose between
  // the user's name and "点击登录".
  VLLoginSingle::newinstance()->isLogined = false;
  // A reload instead of a refill: the new cell has its label at the built width, whereas the old
  // label was narrowed to the user's name.
  if (tableView_) tableView_->reloadRowsAtIndexPaths({kProfileRow}, UITableViewRowAnimation::None);
}

void VLZMyViewController::profileSaved() {
  if (auto cell = profileCell()) fillProfileCell(*cell);
}

void VLZMyViewController::personLogin() {
  // The event is counted only for a tap that leads to the login screen, not for one that opens the
  // personal data.
  if (!VLWhetherLoginModel::userWhetherLogin()) {
    AnalyticsKit::event(QStringLiteral("clickSideSlideHeadToLoginOrRegister"));
    presentLogin();
    return;
  }
  // The hooks travel with the pushed screen, so they hold the page weakly and do nothing once it
  // is gone.
  auto weak = weakSelf(this);
  VLPersonalDataHooks hooks;
  hooks.getOutLogin = [weak] {
    if (auto tab = weak.lock()) tab->getOutLogin();
  };
  // The image passed in is ignored, since profileSaved reads the photo from the session. The
  // session must therefore be up to date before this hook is called.
  hooks.updatedInfo = [weak](const std::shared_ptr<UIImage>&) {
    if (auto tab = weak.lock()) tab->profileSaved();
  };
  VLRoutes::push(*this, VLPersonalDataRoute{std::move(hooks)});
}

void VLZMyViewController::presentLogin(UIViewController& opener, std::weak_ptr<VLRegisterAndLoginDelegate> delegate) {
  VLRoutes::present(
      opener,
      VLLoginRoute{
          .loginStyle = 1, .whiteBackground = true, .hidesBottomBarWhenPushed = true, .delegate = std::move(delegate)});
}

void VLZMyViewController::presentLogin() {
  // Names this page as the delegate, so a finished login comes back through getLogin. The delegate
  // is passed as a weak pointer, so the login screen does not keep the page alive.
  presentLogin(*this, std::static_pointer_cast<VLRegisterAndLoginDelegate>(sharedSelf(this)));
}

// Rows

void VLZMyViewController::push(const std::shared_ptr<UIViewController>& screen) {
  auto navigation = navigationController();
  if (!screen || !navigation) return;
  // UIKit reads this flag while pushing, so it has to be set before pushViewController.
  screen->setHidesBottomBarWhenPushed(true);
  navigation->pushViewController(screen, true);
}

void VLZMyViewController::pushChatList() {
  if (!VLWhetherLoginModel::userWhetherLogin()) {
    presentLogin();
    return;
  }
  VLRoutes::push(*this, VLChatListRoute{});
}

void VLZMyViewController::pushMySubscribe() { VLRoutes::push(*this, VLSubscriptionRoute{.segmentIndex = 1}); }

void VLZMyViewController::pushCollection() {
  AnalyticsKit::event(QStringLiteral("clickSideSlideCollect"));
  push(std::make_shared<VLMyCollectionViewController>());
}

void VLZMyViewController::pushFooter() {
  AnalyticsKit::event(QStringLiteral("clickSideSlideFooter"));
  push(std::make_shared<VLMyFooterViewController>());
}

void VLZMyViewController::pushDayAccumulateVorla() {
  if (!VLWhetherLoginModel::userWhetherLogin()) return presentLogin();
  VLRoutes::push(*this, VLDayAccumulateVorlaRoute{});
}

void VLZMyViewController::pushShop() { VLRoutes::push(*this, VLShopRoute{}); }

void VLZMyViewController::systemSetting() {
  auto settings = std::make_shared<VLSystemSettingViewController>(UITableViewStyle::Grouped);
  // Handed over before the push, so the settings screen already knows this page when its view
  // loads.
  settings->setMyVC(sharedSelf(this));
  push(settings);
}

void VLZMyViewController::invationCode() {
  if (!VLWhetherLoginModel::userWhetherLogin()) return presentLogin();
  push(std::make_shared<VLInvationCodeViewController>());
}

void VLZMyViewController::pushFeedBack() {
  AnalyticsKit::event(QStringLiteral("clickSideSlideFeedBack"));
  push(std::make_shared<VLMainFeedBackViewController>());
}

void VLZMyViewController::pushAboutVorla() { push(std::make_shared<VLAboutVorlaViewController>()); }

// Sharing the application

void VLZMyViewController::share() {
  // Tested before the share view is touched, so without a network the user sees only the toast.
  if (!VLWhetherReachableModel::whetherReachable()) {
    VLToast::show(view(), VLToast::kNetworkFailure);
    return;
  }
  shareView_ = VLShareView::shareInstance();
  auto weak = weakSelf(this);
  // The outcome handler is installed before the share sheet opens. It holds the page weakly
  // because the page itself keeps the share view, and a strong capture could tie the two together.
  shareView_->share([weak](bool success) {
    auto tab = weak.lock();
    if (!success || !tab) return;
    // The user ID is read when sharing has succeeded, not when the sheet opened. For user 42 the
    // address ends in "/share/shareApp/42", while the link shared below has no ID.
    tab->shareSucceed(QStringLiteral("%1/share/shareApp/%2")
                          .arg(VLServerBase::shortBase())
                          .arg(VLLoginSingle::newinstance()->userID));
  });
  shareView_->shareViewWithVc(
      sharedController(), QString(), UIImage::imageNamed(QStringLiteral("icon")),
      QStringLiteral("百名师生共同推荐，价值资讯，热门话题，独家活动，高校学生成长园地，就等你来！"),
      QStringLiteral("上大学，下Vorla！新鲜资讯话题活动，让你的大学活出彩"),
      VLServerBase::shortBase() + QStringLiteral("/share/shareApp"));
}

void VLZMyViewController::shareSucceed(const QString& address) {
  // Nothing waits for the answer, and the empty failure handler drops a failed report without
  // telling the user.
  requests_.post(address).onFailed([] {}).send();
}

#include "TaviHomeFeedViewController.h"

#include "TaviFilterTopicsViewCell.h"
#include "TaviImageView.h"
#include "TaviNavigationController.h"
#include "VLTopicFeedViewController.h"
#include "VLTopicMessage.h"
#include "VLUnreadMessageIcon.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/SystemLog.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunityActions.h"
#include "Kits/CommunityError.h"
#include "Kits/CommunityKit.h"
#include "Kits/CommunityListRequest.h"
#include "Kits/CommunitySession.h"
#include "Other/TaviCommunityRoutes.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLPalette.h"
#include "Other/VLRoutes.h"
#include "Other/VLScreenClass.h"
#include "Other/VLVisibleTab.h"
#include "UIKit/ProgressHUD.h"
#include "UIKit/RefreshHeader.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UITableView.h"

#include <QJsonDocument>

namespace {

constexpr double kTabBarHeight = 49;
constexpr double kInCallStatusBarHeight = 40;

QString logText(const QJsonObject& data, const NSError& error) {
  const QString dictionary =
      data.isEmpty() ? QStringLiteral("(null)") : QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact));
  const QString failure = error.isNull() ? QStringLiteral("(null)") : error.localizedDescription();
  return QStringLiteral("未读消息:%1,%2").arg(dictionary, failure);
}

}  // namespace

void TaviHomeFeedViewController::registerFeedsEntryPoint() {
  CommunityKit::setFeedsViewControllerFactory([] { return std::make_shared<TaviHomeFeedViewController>(); });
}

// Building

void TaviHomeFeedViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  commonSingleValueModel_ = VLCommonSingleValueModel::newinstance();
  createNavigationView();
  createTableView();
  DidChangeStatusBarFrame();
  loadingOverlay_ = ProgressHUD::showHUDAddedTo(view(), true);
  loadingOverlay_->setLabelText(kLoadingText);
  loadingOverlay_->setDimBackground(true);
  loadingOverlay_->setRemoveFromSuperViewOnHide(true);
  clickOneRemoteSubscription_ = NotificationCenter::defaultCenter().addObserver(
      this, &TaviHomeFeedViewController::ReceiveRomote, VLVisibleTab::clickOneRemoteNotification);
}

void TaviHomeFeedViewController::createNavigationView() {
  auto icon = VLUnreadMessageIcon::make([weak = weakSelf(this)] {
    if (auto root = weak.lock()) root->pushIntoTopicMessage();
  });
  unreadSign_ = icon.dot;
  navigationItem()->setRightBarButtonItem(std::make_shared<UIBarButtonItem>(icon.icon));
  // "发现" passes no login gate: the menu's own entries guard what needs a community user.
  auto find = std::make_shared<UIBarButtonItem>(QStringLiteral("发现"), UIBarButtonItemStyle::Plain,
                                                [weak = weakSelf(this)](UIBarButtonItem&) {
                                                  if (auto root = weak.lock()) VLRoutes::push(*root, TaviFindRoute{});
                                                });
  find->setTintColor(Qt::white);
  auto withFind = navigationItem()->leftBarButtonItems();
  withFind.push_back(find);
  navigationItem()->setLeftBarButtonItems(withFind);

  auto title = std::make_shared<UIImageView>(CGRect(0, 0, 40, 30));
  title->setContentMode(UIViewContentMode::ScaleAspectFit);
  title->setImage(UIImage::imageNamed(QStringLiteral("topicTitle")));
  navigationItem()->setTitleView(title);
  if (auto navigation = navigationController()) navigation->navigationBar()->setBarTintColor(VLPalette::kBar);
  // The search icon joins the left items after any already there; the search's "取消" pops it.
  auto leftItems = navigationItem()->leftBarButtonItems();
  leftItems.push_back(std::make_shared<UIBarButtonItem>(
      UIImage::imageNamed(QStringLiteral("topicSearch")), UIBarButtonItemStyle::Plain,
      [weak = weakSelf(this)](UIBarButtonItem&) {
        auto root = weak.lock();
        auto navigation = root ? root->navigationController() : nullptr;
        if (!navigation) return;
        VLRoutes::push(*root, TaviSearchRoute{.dismissBlock = [weakNavigation = std::weak_ptr(navigation)] {
          if (auto shown = weakNavigation.lock()) shown->popViewControllerAnimated(true);
        }});
      }));
  navigationItem()->setLeftBarButtonItems(leftItems);
}

void TaviHomeFeedViewController::createTableView() {
  const CGRect screen = VLScreenClass::bounds();
  tableView_ = std::make_shared<UITableView>(CGRect(0, 0, screen.width(), screen.height() - kTabBarHeight),
                                             UITableViewStyle::Plain);
  tableView_->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  tableView_->setShowsVerticalScrollIndicator(false);
  tableView_->registerClass<TaviFilterTopicsViewCell>(TaviFilterTopicsViewCell::kReuseIdentifier);
  tableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(sharedSelf(this)));
  tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(sharedSelf(this)));
  view()->addSubview(tableView_);
  auto header = RefreshHeader::headerWithRefreshingBlock([weak = weakSelf(this)] {
    if (auto root = weak.lock()) root->loadData();
  });
  header->setAutomaticallyChangeAlpha(true);
  tableView_->setRefreshHeader(header);
}

void TaviHomeFeedViewController::DidChangeStatusBarFrame() {
  if (!statusBarSubscription_.isActive()) {
    statusBarSubscription_ = NotificationCenter::defaultCenter().addObserver(
        this, UIApplicationWillChangeStatusBarFrameNotification, nullptr,
        [this](const Notification&) { DidChangeStatusBarFrame(); });
  }
  CGFloat k = 40;
  if (commonSingleValueModel_->isFinishLaunching) k += 20;
  if (UIApplication::sharedApplication().statusBarFrame().height() == kInCallStatusBarHeight) k += 20;
  const CGRect screen = VLScreenClass::bounds();
  tableView_->setFrame(CGRect(0, 0, screen.width(), screen.height() - k));
}

// Appearance

void TaviHomeFeedViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  if (auto navigation = navigationController()) {
    navigation->interactivePopGestureRecognizer()->setDelegate(
        std::static_pointer_cast<UIGestureRecognizerDelegate>(sharedSelf(this)));
    navigation->setNavigationBarHidden(false, false);
  }
  loadUnreadMessage();
  UIApplication::sharedApplication().setStatusBarStyle(UIStatusBarStyle::LightContent);
  VLVisibleTab::markVisible(VLTab::Topic);
}

void TaviHomeFeedViewController::viewDidAppear(bool animated) {
  loadData();
  UIViewController::viewDidAppear(animated);
}

void TaviHomeFeedViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  ZuvoAccpuntUpdate();
}

bool TaviHomeFeedViewController::gestureRecognizerShouldBegin(UIGestureRecognizer&) {
  auto navigation = navigationController();
  return navigation && navigation->viewControllers().size() > 1;
}

void TaviHomeFeedViewController::ReceiveRomote(const Notification&) {
  VLVisibleTab::openPushedArticle(VLTab::Topic, *this);
}

// Requests

void TaviHomeFeedViewController::ZuvoAccpuntUpdate() {
  const auto login = VLLoginSingle::newinstance();
  // Logged out there is no community user to update.
  if (!login->isLogined || login->userID < 0) return;
  CommunityAccount account;
  account.platformType = CommunityAccount::selfAccountType;
  account.usid = QString::number(login->userID);
  account.name = login->userName;
  account.customText = login->userName;
  // The update sets the gender too: without the user's own it would turn every user to the kit's default, female.
  account.gender = VLLoginSingle::communityGenderOf(login->userSex);
  const QImage portrait = login->userPhoto ? login->userPhoto->qImage() : QImage();
  CommunityActions::updateProfile(account, portrait, [](const QList<CommunityUserRef>&, const NSError&) {});
}

void TaviHomeFeedViewController::loadUnreadMessage() {
  auto self = sharedSelf(this);
  CommunityActions::fetchConfigData([self](const QJsonObject& data, const NSError& error) {
    NSLog(logText(data, error));
    if (error.isNull()) self->showUnread(data);
  });
}

void TaviHomeFeedViewController::showUnread(const QJsonObject& data) {
  const VLUnreadMessageIcon::Signs signs = VLUnreadMessageIcon::signsOf(data);
  commentSign_ = signs.comment;
  thumbUpSign_ = signs.like;
  unreadSign_->setHidden(!signs.unread);
}

void TaviHomeFeedViewController::loadData(bool afterEndedSession) {
  auto self = sharedSelf(this);
  CommunityListRequest::allTopics(kAllTopicsCount)
      ->fetchFirstPage([self, afterEndedSession](const CommunityList& list, bool, const NSError& error) {
        // The service had ended the session (a login elsewhere, a password reset) and the kit has let it go: the
        // topics come as a logged-out student sees them, and a tap asks for the login.
        const bool ended = CommunityError::is(error, CommunityErrorCode::InvalidSession) &&
                           !CommunitySession::sharedSession().isLoggedIn();
        if (!ended || afterEndedSession) return self->showTopics(communityRecordsOf<CommunityTopicRef>(list));
        // Asked again at once: the kit has already let the session go, so this ask goes as logged out.
        self->loadData(true);
      });
}

void TaviHomeFeedViewController::showTopics(const QList<CommunityTopicRef>& topics) {
  dataSource_ = topics;
  if (loadingOverlay_) loadingOverlay_->hide(true);
  loadingOverlay_.reset();
  tableView_->reloadData();
  if (auto header = tableView_->refreshHeader()) header->endRefreshing();
}

// Rows

qint64 TaviHomeFeedViewController::numberOfRowsInSection(UITableView&, qint64) { return dataSource_.size(); }

std::shared_ptr<UITableViewCell> TaviHomeFeedViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                   const NSIndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<TaviFilterTopicsViewCell>(
      tableView.dequeueReusableCellWithIdentifier(TaviFilterTopicsViewCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<TaviFilterTopicsViewCell>();
  if (indexPath.row() < dataSource_.size()) cell->setWithTopic(dataSource_.at(indexPath.row()));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  return cell;
}

// Every row's height is asked at each reload: measured, not made, so that a long list lays out and asks pictures
// only for the rows shown.
std::optional<CGFloat> TaviHomeFeedViewController::heightForRowAtIndexPath(UITableView& tableView,
                                                                           const NSIndexPath& indexPath) {
  if (indexPath.row() < 0 || indexPath.row() >= dataSource_.size() || !dataSource_.at(indexPath.row()))
    return cellForRowAtIndexPath(tableView, indexPath)->frame().height();
  return TaviFilterTopicsViewCell::rowHeight(*dataSource_.at(indexPath.row()));
}

// The gate

bool TaviHomeFeedViewController::passesLoginGate() {
  if (!VLLoginSingle::newinstance()->isLogined || CommunitySession::sharedSession().uid().isEmpty()) {
    showLoginView();
    return false;
  }
  return true;
}

void TaviHomeFeedViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  if (indexPath.row() < 0 || indexPath.row() >= dataSource_.size() || !passesLoginGate()) return;
  auto page = VLTopicFeedViewController::initWithTopic(dataSource_.at(indexPath.row()));
  page->setHidesBottomBarWhenPushed(true);
  if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

void TaviHomeFeedViewController::pushIntoTopicMessage() {
  if (!passesLoginGate()) return;
  auto box = VLTopicMessage::initCommentSign(commentSign_, thumbUpSign_);
  box->setHidesBottomBarWhenPushed(true);
  if (auto navigation = navigationController()) navigation->pushViewController(box, true);
}

void TaviHomeFeedViewController::showLoginView() {
  VLRoutes::present(*this,
                    VLLoginRoute{.loginStyle = 1,
                                 .delegate = std::static_pointer_cast<VLRegisterAndLoginDelegate>(sharedSelf(this))});
}

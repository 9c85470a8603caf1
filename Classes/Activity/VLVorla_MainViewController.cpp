/*
 * Loads the activity list for the current user and shows it as banner pages and table rows. A
 * cached reply and a fresh one both pass through showReply, which replaces vorlaAddAllData_, the
 * model the table and the taps read from. A fresh reply is then written to disk together with the
 * id of its user, and userChanged compares that id with the current one to decide whether the
 * cache may stay. User changes can arrive before the view has loaded, so the code they reach
 * checks tableView_ first.
 */
#include "VLVorla_MainViewController.h"

#include "VLActivityPage.h"
#include "VLActivityStatusBar.h"
#include "VLVorlaAddActivityDetailViewController.h"
#include "VLVorlaAddActivityRouter.h"
#include "VLVorlaAddHeadView.h"
#include "VLVorlaAddMyIntegralViewController.h"
#include "VLVorlaAddScrollerView.h"
#include "VLVorlaAddTableViewCell.h"

#include "Account/VL_RegisterAndLoginViewController.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/PropertyList.h"
#include "Foundation/Sandbox.h"
#include "Foundation/SystemLog.h"
#include "Foundation/UserDefaults.h"
#include "Foundation/WeakSelf.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLPalette.h"
#include "Other/VLRoutes.h"
#include "Other/VLScreenClass.h"
#include "Other/VLServerBase.h"
#include "Other/VLVisibleTab.h"
#include "Other/VLWhetherLoginModel.h"
#include "Other/VLFontScale.h"
#include "UIKit/RefreshHeader.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

namespace {

// The user id whose list the cache file holds; the file itself keeps only the reply.
const QString kCacheOwnerKey = QStringLiteral("VorlaAddCacheUserId");

// A property list holds no null: the cached copy leaves them out, which the mapper reads as absent anyway.
QJsonValue hubWithoutNulls(const QJsonValue& value) {
  // Rebuilds objects and arrays recursively without their nulls: {"a": null, "b": [1, null, 2]}
  // becomes {"b": [1, 2]}. Array elements after a dropped null move up, so their positions can
  // differ from those in the reply.
  if (value.isObject()) {
    QJsonObject cleaned;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
      if (!it.value().isNull()) cleaned.insert(it.key(), hubWithoutNulls(it.value()));
    }
    return cleaned;
  }
  if (value.isArray()) {
    QJsonArray cleaned;
    for (const QJsonValue& element : value.toArray()) {
      if (!element.isNull()) cleaned.append(hubWithoutNulls(element));
    }
    return cleaned;
  }
  return value;
}

}  // namespace

// No view exists yet when these handlers are registered. The subscriptions are kept in members so
// that they last beyond the constructor.
VLVorla_MainViewController::VLVorla_MainViewController() {
  clickOneRemoteSubscription_ = NotificationCenter::defaultCenter().addObserver(
      this, &VLVorla_MainViewController::clickOneRemote, VLVisibleTab::clickOneRemoteNotification);
  // From the start, not from the first showing: a logout before the tab is first opened must drop the cache too.
  auto& center = NotificationCenter::defaultCenter();
  subscriptions_.push_back(
      center.addObserver(this, &VLVorla_MainViewController::userChanged, QStringLiteral("LOCAL_RELOGIN")));
  subscriptions_.push_back(
      center.addObserver(this, &VLVorla_MainViewController::userChanged, QStringLiteral("USER_RELOGIN_SUCCEED")));
}

// Works the path out afresh on each call, so dropCache can delete the file even before viewDidLoad
// has filled filename_.
QString VLVorla_MainViewController::cacheFilePath() {
  return QDir(Sandbox::cachesDirectory()).filePath(QStringLiteral("%1.plist").arg(kCacheKey));
}

// The order matters: the refresh header needs the table, and cacheRead needs filename_, the table
// and the banner view, because a cached reply is shown at once through showReply.
void VLVorla_MainViewController::viewDidLoad() {
  view()->setBackgroundColor(QColor(Qt::white));
  vorlaAddAllData_ = VLVorlaAddAllData();
  addNavigationItem();
  addTableView();
  addTopView();
  addRefreshHeader();
  filename_ = cacheFilePath();
  cacheDictionary_ = QJsonObject();
  cacheRead();
  auto& center = NotificationCenter::defaultCenter();
  // Registered only after the table exists, since DidChangeStatusBarFrame uses tableView_ without
  // a check.
  subscriptions_.push_back(center.addObserver(this, UIApplicationWillChangeStatusBarFrameNotification, nullptr,
                                              [this](const Notification&) { DidChangeStatusBarFrame(); }));
  // Sets the real table height once; later calls come from the notification.
  DidChangeStatusBarFrame();
}

void VLVorla_MainViewController::addNavigationItem() {
  auto title = std::make_shared<UIImageView>(CGRect(0, 0, 40, 33));
  title->setContentMode(UIViewContentMode::ScaleAspectFit);
  title->setImage(UIImage::imageNamed(QStringLiteral("vorla+Title")));
  navigationItem()->setTitleView(title);
  auto mine = std::make_shared<UIButton>(CGRect(0, 0, 60, 25));
  mine->setTitle(QStringLiteral("我的活动"), UIControlState::Normal);
  mine->setTitleColor(Qt::white, UIControlState::Normal);
  mine->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kBody));
  mine->addTarget(
      this, [this](UIControl&) { vorlaMyActivity(); }, UIControlEvents::TouchUpInside);
  navigationItem()->setRightBarButtonItem(std::make_shared<UIBarButtonItem>(mine));
  // The bar belongs to the navigation controller and not to this page, so the colour can be set
  // only when there is one.
  if (auto navigation = navigationController()) navigation->navigationBar()->setBarTintColor(VLPalette::kBar);
}

// The height given here is provisional: viewDidLoad ends by calling DidChangeStatusBarFrame, which
// replaces it.
void VLVorla_MainViewController::addTableView() {
  const CGRect screen = VLScreenClass::bounds();
  tableView_ =
      VLActivityPage::addTable(*this, CGRect(0, 0, screen.width(), screen.height() - 49), UITableViewStyle::Plain);
}

// The banner is half as high as it is wide, so a 320 point screen gives 160 points. It is only
// built here; showReply makes it the table header once there is a banner to show.
void VLVorla_MainViewController::addTopView() {
  const CGFloat W = VLScreenClass::bounds().width();
  scrollerView_ = std::make_shared<VLVorlaAddScrollerView>(
      CGRect(0, 0, W, W / 2), std::static_pointer_cast<BnrCycleScrollViewDelegate>(sharedSelf(this)));
}

void VLVorla_MainViewController::addRefreshHeader() {
  // The controller owns the table, which holds the header and its block. A strong capture would
  // close that circle and keep the controller alive, so the block holds it weakly.
  tableView_->setRefreshHeader(RefreshHeader::headerWithRefreshingBlock([weak = weakSelf(this)] {
    if (auto hub = weak.lock()) hub->loadVorlaAddData();
  }));
}

// Shows the cached reply, if there is one, and then asks the server in any case. A missing or
// unreadable file, or one without an object under kCacheKey, just leaves the list empty until the
// reply arrives.
void VLVorla_MainViewController::cacheRead() {
  const auto file = PropertyList::dictionaryWithContentsOfFile(filename_);
  const QJsonValue cached = file ? QJsonObject::fromVariantMap(*file).value(kCacheKey) : QJsonValue();
  if (cached.isObject()) showReply(cached.toObject());
  loadVorlaAddData();
}

qint64 VLVorla_MainViewController::currentUserId() {
  return VLWhetherLoginModel::userWhetherLogin() ? VLLoginSingle::newinstance()->userID : -1;
}

void VLVorla_MainViewController::loadVorlaAddData() {
  // The id is taken once, before sending, so that the reply can be compared with the user logged
  // in when it arrives. If user 7 asks and user 9 is logged in by then, 7 != 9 and the reply is
  // ignored.
  const qint64 userId = currentUserId();
  // The list of a user who has gone since is neither shown nor kept.
  requests_.get(QStringLiteral("%1/activity/main/%2").arg(VLServerBase::shortBase()).arg(userId))
      .onAccepted([this, userId](const QJsonObject& reply) {
        if (userId != currentUserId()) return;
        // Shown before it is saved, so a failed cache write does not keep the new list off the
        // screen.
        showReply(reply);
        writeCache(reply);
      })
      .onRefused([this, userId](const QJsonObject&) {
        if (userId != currentUserId()) return;
        NSLog(QStringLiteral("error:%1").arg(QStringLiteral("the activity list is not a dictionary")));
        endRefreshing();
      })
      .onFailed([this] { endRefreshing(); })
      .send();
}

// Common path for cached and fresh replies; needs the table and the banner view. The model must be
// replaced before reloadData, because the row count and the cells are read from it.
void VLVorla_MainViewController::showReply(const QJsonObject& reply) {
  vorlaAddAllData_ = VLVorlaAddAllData::fromReply(reply);
  scrollerView_->buildScrollerViewImagesWith(vorlaAddAllData_.banner);
  // Once set, the banner header stays even when a later list has no banner.
  if (!vorlaAddAllData_.banner.isEmpty()) tableView_->setTableHeaderView(scrollerView_);
  tableView_->reloadData();
  // Does no harm after a cache read, when no refresh was started by the reader.
  endRefreshing();
}

// Called only after the request's user has been found to be the current one, so currentUserId()
// here is the owner of the reply.
void VLVorla_MainViewController::writeCache(const QJsonObject& reply) {
  cacheDictionary_.insert(kCacheKey, hubWithoutNulls(reply));
  // The owner is recorded only after the file has been written. On a failed write the settings
  // keep the owner they had, which still belongs to whatever file was there before.
  if (!PropertyList::writeToFile(QJsonValue(cacheDictionary_), filename_, true)) return;
  auto& defaults = UserDefaults::standardUserDefaults();
  defaults.setInteger(currentUserId(), kCacheOwnerKey);
  defaults.synchronize();
}

void VLVorla_MainViewController::endRefreshing() {
  if (auto header = tableView_ ? tableView_->refreshHeader() : nullptr) header->endRefreshing();
}

// Keeps the cache only when its recorded owner is the current user. With owner 7 and user 7 back
// again it stays; with owner 7 and nobody logged in, 7 != -1 and it goes. No recorded owner counts
// as a mismatch.
void VLVorla_MainViewController::userChanged(const Notification&) {
  const QVariant owner = UserDefaults::standardUserDefaults().objectForKey(kCacheOwnerKey);
  if (!owner.isValid() || owner.toLongLong() != currentUserId()) dropCache();
  // A hub not yet shown loads for the user of the moment when its view loads.
  if (tableView_) loadVorlaAddData();
}

// Clears the file, the owner key and both copies in memory together. Leaving any one of them would
// let the former user's list come back or be credited to the wrong user.
void VLVorla_MainViewController::dropCache() {
  QFile::remove(cacheFilePath());
  UserDefaults::standardUserDefaults().removeObjectForKey(kCacheOwnerKey);
  cacheDictionary_ = QJsonObject();
  vorlaAddAllData_ = VLVorlaAddAllData();
  if (tableView_) tableView_->reloadData();
}

// Changes only the height, keeping the table's position and width. Must not run before
// addTableView.
void VLVorla_MainViewController::DidChangeStatusBarFrame() {
  CGRect frame = tableView_->frame();
  frame.setHeight(VLScreenClass::bounds().height() - VLActivityStatusBar::reservedHeight());
  tableView_->setFrame(frame);
}

void VLVorla_MainViewController::viewWillAppear(bool animated) {
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false);
  UIApplication::sharedApplication().setStatusBarStyle(UIStatusBarStyle::LightContent);
  // In UIKit a tap on the status bar scrolls to the top only when a single scroll view on screen
  // has this flag, so the table claims it on appearing and gives it up on leaving.
  if (tableView_) tableView_->setScrollsToTop(true);
  VLVisibleTab::markVisible(VLTab::VorlaAdd);
}

void VLVorla_MainViewController::viewWillDisappear(bool animated) {
  if (tableView_) tableView_->setScrollsToTop(false);
}

qint64 VLVorla_MainViewController::numberOfRowsInSection(UITableView&, qint64) {
  return vorlaAddAllData_.activities.size();
}

std::shared_ptr<UITableViewCell> VLVorla_MainViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                   const NSIndexPath& indexPath) {
  const QString identifier = QStringLiteral("vorlaAdd");
  // The cast gives null both when there is no cell to reuse and when the cell is of another class;
  // in either case a new one is made.
  auto cell =
      std::dynamic_pointer_cast<VLVorlaAddTableViewCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
  if (!cell) cell = std::make_shared<VLVorlaAddTableViewCell>(UITableViewCellStyle::Default, identifier);
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  // A row beyond the current list gets a cell without new content instead of an out-of-range read.
  if (indexPath.row() < vorlaAddAllData_.activities.size()) {
    cell->setVorlaAddCellWithModel(vorlaAddAllData_.activities.at(int(indexPath.row())));
  }
  return cell;
}

std::optional<CGFloat> VLVorla_MainViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return VLVorlaAddTableViewCell::cellHeight();
}

std::optional<CGFloat> VLVorla_MainViewController::heightForHeaderInSection(UITableView&, qint64) {
  return VLVorlaAddHeadView::kHeight;
}

std::optional<CGFloat> VLVorla_MainViewController::heightForFooterInSection(UITableView&, qint64) {
  return kFooterHeight;
}

std::shared_ptr<UIView> VLVorla_MainViewController::viewForHeaderInSection(UITableView&, qint64) {
  return std::make_shared<VLVorlaAddHeadView>(
      CGRect(0, 0, VLScreenClass::bounds().width(), VLVorlaAddHeadView::kHeight));
}

void VLVorla_MainViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  if (indexPath.row() < 0 || indexPath.row() >= vorlaAddAllData_.activities.size()) return;
  // A copy, so the activity stays valid even if a reload replaces the list while the next page is
  // being opened.
  const VLVorlaAddMainModel activity = vorlaAddAllData_.activities.at(int(indexPath.row()));
  // A joined activity goes through the router, which chooses the screen; any other opens the
  // detail page, where it can be applied for.
  if (activity.hasJoined != 0) {
    VLVorlaAddActivityRouter::route(*this, activity.activityID, activity.activityTitle, false);
    return;
  }
  openDetail(activity, false);
}

void VLVorla_MainViewController::cycleScrollView(BnrCycleScrollView&, qint64 didSelectItemAtIndex) {
  // The index comes from the banner view, and dropCache empties the model without rebuilding that
  // view, so a tap can name a page the list no longer has.
  if (didSelectItemAtIndex < 0 || didSelectItemAtIndex >= vorlaAddAllData_.banner.size()) return;
  openDetail(vorlaAddAllData_.banner.at(int(didSelectItemAtIndex)), true);
}

// Does nothing without a navigation controller. A banner page is marked as an offline activity and
// gets no apply callback; a page opened from a card reloads the list after a successful
// application, so that its joined state is up to date on return.
void VLVorla_MainViewController::openDetail(const VLVorlaAddMainModel& activity, bool fromBanner) {
  auto navigation = navigationController();
  if (!navigation) return;
  auto detail = std::make_shared<VLVorlaAddActivityDetailViewController>();
  detail->setActivityName(activity.activityTitle);
  detail->setActivityID(activity.activityID);
  detail->setHidesBottomBarWhenPushed(true);
  if (fromBanner) {
    detail->setOffLineActivity(true);
  } else {
    // Weak, because the detail page keeps this callback and must not keep the hub alive through
    // it.
    detail->apply([weak = weakSelf(this)](bool succeeded) {
      if (auto hub = weak.lock(); hub && succeeded) hub->loadVorlaAddData();
    });
  }
  navigation->pushViewController(detail, true);
}

// A logged-in user goes straight to the page of their own activities. Anyone else gets the login
// screen, and a login there reloads the list for the new user but does not open that page.
void VLVorla_MainViewController::vorlaMyActivity() {
  if (VLWhetherLoginModel::userWhetherLogin()) {
    if (auto navigation = navigationController()) {
      auto page = std::make_shared<VLVorlaAddMyIntegralViewController>();
      page->setHidesBottomBarWhenPushed(true);
      navigation->pushViewController(page, true);
    }
    return;
  }
  VLRoutes::present(*this, VLLoginRoute{.loginStyle = 1, .whiteBackground = true, .onLogin = [weak = weakSelf(this)] {
                                          if (auto hub = weak.lock()) hub->loadVorlaAddData();
                                        }});
}

void VLVorla_MainViewController::clickOneRemote(const Notification&) {
  VLVisibleTab::openPushedArticle(VLTab::VorlaAdd, *this);
}

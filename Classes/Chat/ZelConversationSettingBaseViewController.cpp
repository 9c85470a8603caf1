/*
 * Puts a member grid above a table of switch rows and keeps the grid's frame matched to the scroll
 * position. New members, an appearance or a turn of the device lead to sizeHeader, which measures
 * the whole grid and then calls placeGrid; scrolling calls placeGrid alone. The rows are made once
 * and cached, while the switch flags live outside them, so that they can be set before any row
 * exists.
 */
#include "ZelConversationSettingBaseViewController.h"

#include "Foundation/NotificationCenter.h"
#include "Kits/MessagingKitStrings.h"
#include "UIKit/DeviceOrientation.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"

#include <algorithm>

ZelConversationSettingBaseViewController::ZelConversationSettingBaseViewController()
    : UITableViewController(UITableViewStyle::Plain) {}

void ZelConversationSettingBaseViewController::viewDidLoad() {
  UITableViewController::viewDidLoad();
  orientationObserver_ = NotificationCenter::defaultCenter().addObserver(
      this, &ZelConversationSettingBaseViewController::orientChange, UIDeviceOrientationDidChangeNotification, nullptr);
  // The grid exists only from here on. The methods that test header_ or headerView_ do nothing
  // before the view has loaded, and addUsers does not keep its list then.
  headerView_ = std::make_shared<UIView>(CGRectZero);
  header_ = ZelConversationSettingTableViewHeader::create();
  // The grid refers back to this controller weakly, since the controller owns the grid and a
  // strong reference would keep both alive.
  header_->setSettingTableViewHeaderDelegate(
      std::weak_ptr<ZelConversationSettingTableViewHeaderDelegate>(sharedSelf(this)));
  header_->setBackgroundColor(UIColor::whiteColor());
  headerView_->addSubview(header_);
  tableView()->setTableFooterView(std::make_shared<UIView>());
}

void ZelConversationSettingBaseViewController::sizeHeader() {
  if (!headerView_) return;
  const double width = UIScreen::mainScreen().bounds().width();
  // The width has to be set before contentHeight is asked, because the number of items per line,
  // and so the height, depends on it.
  header_->setFrame(CGRect(0, kGridTop, width, header_->frame().height()));
  gridHeight_ = header_->contentHeight();
  headerView_->setFrame(CGRect(0, 0, width, gridHeight_));
  // This also brings back a header that was taken away, so callers that respect headerHidden_
  // remove it after sizeHeader, not before.
  tableView()->setTableHeaderView(headerView_);
  placeGrid();
}

void ZelConversationSettingBaseViewController::placeGrid() {
  if (!header_) return;
  const double width = UIScreen::mainScreen().bounds().width();
  const double window = std::min(gridHeight_, UIScreen::mainScreen().bounds().height());
  // With a grid 1500 high on a screen of 800, an offset of 300 gives top 290, and an offset of 900
  // gives 890, clamped to 700. A grid shorter than the screen has window equal to gridHeight_, so
  // top stays 0.
  const double top = std::clamp(tableView()->contentOffset().y() - kGridTop, 0.0, gridHeight_ - window);
  header_->setFrame(CGRect(0, kGridTop + top, width, window));
  // The frame and the content offset move by the same amount, so the items stand still within the
  // header. At top 290, an item at 400 in the grid lies at 300 + 400 - 290 = 410, just as it does
  // at top 0.
  header_->setContentOffset(CGPoint(0, top));
}

void ZelConversationSettingBaseViewController::scrollViewDidScroll(UIScrollView& scrollView) {
  if (&scrollView == tableView().get()) placeGrid();
}

// The grid is sized before the reload so that it has its width and window when it makes cells, and
// again afterwards so that the height follows the reloaded items.
void ZelConversationSettingBaseViewController::addUsers(const QList<MessagingUserInfo>& users) {
  if (!header_) return;
  header_->setUsers(users);
  users_ = users;
  sizeHeader();
  header_->reloadData();
  sizeHeader();
}

// Only the flag changes here. The grid reads it when it counts its items, so the remove item
// appears or goes with the next reload.
void ZelConversationSettingBaseViewController::disableDeleteMemberEvent(bool disable) {
  if (header_) header_->setIsAllowedDeleteMember(!disable);
}

void ZelConversationSettingBaseViewController::disableInviteMemberEvent(bool disable) {
  if (header_) header_->setIsAllowedInviteMember(!disable);
}

void ZelConversationSettingBaseViewController::orientChange(const Notification&) {
  sizeHeader();
  if (headerHidden_) tableView()->setTableHeaderView(nullptr);
}

void ZelConversationSettingBaseViewController::viewWillAppear(bool animated) {
  UITableViewController::viewWillAppear(animated);
  sizeHeader();
  if (headerHidden_) tableView()->setTableHeaderView(nullptr);
}

// The flag is kept even when the row has not been made yet; defaultCells hands it to the new
// switch.
void ZelConversationSettingBaseViewController::setSwitch_isTop(bool on) {
  switchIsTop_ = on;
  if (cellIsTop_) cellIsTop_->swich()->setOn(on);
}

void ZelConversationSettingBaseViewController::setSwitch_newMessageNotify(bool on) {
  switchNewMessageNotify_ = on;
  if (cellNewMessageNotify_) cellNewMessageNotify_->swich()->setOn(on);
}

std::shared_ptr<ZelConversationSettingTableViewCell> ZelConversationSettingBaseViewController::switchRow(
    const QString& key, const QString& fallback, bool on, void (ZelConversationSettingBaseViewController::*action)(UISwitch&)) {
  auto cell = std::make_shared<ZelConversationSettingTableViewCell>();
  cell->swich()->setOn(on);
  // The cell belongs to this controller, so its handler holds the controller weakly. The call
  // through the member pointer is virtual and reaches a subclass's override.
  cell->swich()->addTarget(this, [weak = weakSelf(this), action](UIControl& sender) {
    if (auto self = weak.lock()) ((*self).*action)(static_cast<UISwitch&>(sender));
  }, UIControlEvents::ValueChanged);
  // An empty key skips the string table and shows the fallback itself.
  cell->label()->setText(key.isEmpty() ? fallback : MessagingKitStrings::text(key, fallback));
  return cell;
}

// Each call makes new cells and points cellIsTop_ and cellNewMessageNotify_ at them, so the
// setters act on the latest set.
std::vector<std::shared_ptr<UITableViewCell>> ZelConversationSettingBaseViewController::defaultCells() {
  cellIsTop_ = switchRow(QStringLiteral("SetToTop"), QStringLiteral("置顶聊天"), switchIsTop_,
                         &ZelConversationSettingBaseViewController::onClickIsTopSwitch);
  // The kit's table uses "NewMsgNotification" for its new-message counter ("%d条新消息"), so the row names itself.
  cellNewMessageNotify_ = switchRow(QString(), QStringLiteral("新消息通知"),
                                    switchNewMessageNotify_,
                                    &ZelConversationSettingBaseViewController::onClickNewMessageNotificationSwitch);
  auto clear = std::make_shared<ZelConversationSettingClearMessageCell>();
  clear->touchBtn()->addTarget(this, [weak = weakSelf(this)](UIControl&) {
    if (auto self = weak.lock()) self->onClickClearMessageHistory();
  }, UIControlEvents::TouchUpInside);
  clear->nameLabel()->setText(MessagingKitStrings::text(QStringLiteral("ClearRecord"), QStringLiteral("清除聊天记录")));
  return {cellIsTop_, cellNewMessageNotify_, clear};
}

// An empty vector means "not made yet", which is how forgetRows causes a rebuild.
const std::vector<std::shared_ptr<UITableViewCell>>& ZelConversationSettingBaseViewController::rows() {
  if (rows_.empty()) rows_ = defaultCells();
  return rows_;
}

qint64 ZelConversationSettingBaseViewController::numberOfRowsInSection(UITableView&, qint64) {
  return qint64(rows().size());
}

// The cached cells are handed out directly instead of being dequeued, so each row keeps its own
// switch and handlers. A row index out of range makes at() throw.
std::shared_ptr<UITableViewCell> ZelConversationSettingBaseViewController::cellForRowAtIndexPath(
    UITableView&, const NSIndexPath& indexPath) {
  return rows().at(std::size_t(indexPath.row()));
}

std::optional<CGFloat> ZelConversationSettingBaseViewController::heightForRowAtIndexPath(UITableView&,
                                                                                        const NSIndexPath&) {
  return kRowHeight;
}

std::optional<CGFloat> ZelConversationSettingBaseViewController::heightForHeaderInSection(UITableView&, qint64) {
  return kSectionHeaderHeight;
}

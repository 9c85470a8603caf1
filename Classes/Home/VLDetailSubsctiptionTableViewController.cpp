/*
 * Runs two table views from one controller, which is data source and delegate of both and tells
 * them apart in isRight. Both columns read the same tree through lists_, and a section index means
 * the same second-level category in each, so a left tap or a right scroll needs no mapping. Button
 * actions change lists_, set isChanged_ and reload the right column only. isRefresh_ decides at
 * each appearance whether the columns are built anew, and isLeftTableViewTouchDown_ decides
 * whether right scrolling may move the left selection.
 */
#include "VLDetailSubsctiptionTableViewController.h"

#include "VLThreeSortSubscriptionViewCell.h"
#include "VLTwoSortSubscriptionCell.h"
#include "VLTwoSortSubscriptionHeaderView.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/WeakSelf.h"
#include "Other/VLColumnSortButton.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLPalette.h"
#include "Other/VLRoutes.h"
#include "Other/VLThreeSortModel.h"
#include "Other/VLTwoSortModel.h"
#include "Other/VLWhetherReachableModel.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"

namespace {

// Each identifier is used both to register and to dequeue, so the two uses must stay the same
// string.
const QString kDetailLeftCell = QStringLiteral("leftCellIdentifier");
const QString kDetailRightCell = QStringLiteral("rightCellIndentifier");
const QString kDetailHeader = QStringLiteral("FindAllIdentifier");
// isRight compares addresses and does not read these tags.
constexpr qint64 kDetailLeftTag = 99;
constexpr qint64 kDetailRightTag = 101;
// Serves as the row height of the tables and in the section arithmetic of rightSectionHeight; rows
// of another height would make taps and scrolling land on the wrong section.
constexpr CGFloat kDetailRowHeight = 60;
constexpr CGFloat kDetailHeaderHeight = VLTwoSortSubscriptionHeaderView::kHeight;

// A quarter of the screen: 80 of a width of 320, which leaves 240 for the right column.
CGFloat detailLeftWidth() { return UIScreen::mainScreen().bounds().width() * 0.25; }

// A column of the page: plain, no scroll indicator, and the tap on the status bar left to other lists.
std::shared_ptr<UITableView> detailColumn(const CGRect& frame, qint64 tag) {
  auto column = std::make_shared<UITableView>(frame, UITableViewStyle::Plain);
  column->setTag(tag);
  column->setShowsVerticalScrollIndicator(false);
  column->setScrollsToTop(false);
  column->setRowHeight(kDetailRowHeight);
  return column;
}

}  // namespace

VLDetailSubsctiptionTableViewController::VLDetailSubsctiptionTableViewController() = default;

// Swaps the lists and only asks for a rebuild; the columns are replaced at the next
// viewWillAppear.
void VLDetailSubsctiptionTableViewController::setSubscriptionGroup(std::shared_ptr<VLLoginSingle> record, int group) {
  lists_ = VLDetailSubscriptionLists(std::move(record), group);
  isRefresh_ = true;
}

void VLDetailSubsctiptionTableViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  alterview_ = VLWhetherReachableModel::makeNoNetworkAlert();
  isRefresh_ = true;
}

void VLDetailSubsctiptionTableViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false);
  // An appearance can happen many times, so the check keeps it to one observer. It stays
  // registered while another page is on top, and the weak capture keeps the notification center
  // from holding the page alive.
  if (!refreshObserver_.isActive())
    refreshObserver_ = NotificationCenter::defaultCenter().addObserverForName(
        QStringLiteral("FEFRASH_NOT"), nullptr, [weak = weakSelf(this)](const Notification&) {
          if (auto page = weak.lock()) page->FEFRASH_NOT();
        });
  // Building does not clear isRefresh_; openCategory does. So a return from a category page that
  // changed nothing keeps the columns and their scroll position.
  if (isRefresh_ || VLCommonSingleValueModel::newinstance()->istouchDownInterest) buildColumns();
}

// Only sets the mark, so a page on screen stays as it is until it appears again.
void VLDetailSubsctiptionTableViewController::FEFRASH_NOT() { isRefresh_ = true; }

// Takes the scroll view base so that table and scroll callbacks can both ask. Whatever is not the
// current right column counts as left.
bool VLDetailSubsctiptionTableViewController::isRight(const UIScrollView& view) const {
  return &view == rightTableView_.get();
}

// The columns

void VLDetailSubsctiptionTableViewController::buildColumns() {
  // The old columns must leave the view first, or the new ones would be stacked on top of them.
  if (leftTableView_) leftTableView_->removeFromSuperview();
  if (rightTableView_) rightTableView_->removeFromSuperview();
  makeLeftTableView();
  makeRightTableView();
  isLeftTableViewTouchDown_ = true;
  // With an empty tree there is no row 0 in section 0 to select.
  if (!lists_.tree().isEmpty())
    leftTableView_->selectRowAtIndexPath(NSIndexPath(0, 0), true, UITableViewScrollPosition::Middle);
}

void VLDetailSubsctiptionTableViewController::makeLeftTableView() {
  leftTableView_ = detailColumn(CGRect(0, 0, detailLeftWidth(), view()->bounds().height()), kDetailLeftTag);
  leftTableView_->setBackgroundColor(VLPalette::kSectionBackground);
  leftTableView_->setBounces(false);
  leftTableView_->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  // An empty footer, so that no empty rows show below the last category.
  leftTableView_->setTableFooterView(std::make_shared<UIView>());
  auto self = sharedSelf(this);
  leftTableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
  leftTableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
  leftTableView_->registerClass<VLTwoSortSubscriptionCell>(kDetailLeftCell);
  view()->addSubview(leftTableView_);
}

void VLDetailSubsctiptionTableViewController::makeRightTableView() {
  const CGFloat left = detailLeftWidth();
  const CGFloat width = UIScreen::mainScreen().bounds().width() - left;
  rightTableView_ = detailColumn(CGRect(left, 0, width, view()->bounds().height()), kDetailRightTag);
  auto self = sharedSelf(this);
  rightTableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
  rightTableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
  rightTableView_->registerClass<VLThreeSortSubscriptionViewCell>(kDetailRightCell);
  // The table keeps this factory and the page keeps the table, so a strong capture of the page
  // would be a cycle. The target is added where the header is made, not where it is filled,
  // because a reused header would otherwise gather a target per use and follow several times on
  // one tap.
  rightTableView_->registerClassForHeaderFooterView(
      [weak = weakSelf(this), width](const QString& identifier) {
        auto header = std::make_shared<VLTwoSortSubscriptionHeaderView>(identifier, width);
        header->onekeyButton()->addTarget(
            [weak](UIControl& sender) {
              // The cast relies on onekeyButton() being a VLColumnSortButton.
              if (auto page = weak.lock()) page->onekeyConcern(static_cast<VLColumnSortButton&>(sender));
            },
            UIControlEvents::TouchDown);
        return header;
      },
      kDetailHeader);
  view()->addSubview(rightTableView_);
}

qint64 VLDetailSubsctiptionTableViewController::numberOfSectionsInTableView(UITableView&) {
  return lists_.tree().size();
}

// A second-level category with 4 third-level nodes gives 1 row on the left and 4 on the right; a
// section outside the tree gives 0.
qint64 VLDetailSubsctiptionTableViewController::numberOfRowsInSection(UITableView& tableView, qint64 section) {
  const auto node = lists_.treeNode(section);
  if (!node) return 0;
  return isRight(tableView) ? node->subArray.size() : 1;
}

std::shared_ptr<UITableViewCell> VLDetailSubsctiptionTableViewController::cellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  const auto parent = lists_.treeNode(indexPath.section());
  if (!isRight(tableView)) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kDetailLeftCell, indexPath);
    if (auto left = std::dynamic_pointer_cast<VLTwoSortSubscriptionCell>(cell); left && parent)
      left->setTwoSortSubscriptionCellWith(*parent, indexPath);
    return cell;
  }
  auto cell = tableView.dequeueReusableCellWithIdentifier(kDetailRightCell, indexPath);
  auto right = std::dynamic_pointer_cast<VLThreeSortSubscriptionViewCell>(cell);
  // An index path that no longer fits the tree gets its cell back unfilled instead of reading past
  // subArray.
  if (right && parent && indexPath.row() >= 0 && indexPath.row() < parent->subArray.size()) {
    // Row buttons reach addInterestCell and removecell through this delegate.
    right->delegate = std::static_pointer_cast<VLthreeSortSubscriptionDelegate>(sharedSelf(this));
    right->setThreeSortSubscriptionWithModel(parent->subArray[indexPath.row()], parent);
  }
  return cell;
}

// The right value must equal the header part of rightSectionHeight. Zero on the left lets its
// one-row sections read as a continuous list.
std::optional<CGFloat> VLDetailSubsctiptionTableViewController::heightForHeaderInSection(UITableView& tableView,
                                                                                         qint64) {
  return isRight(tableView) ? kDetailHeaderHeight : 0;
}

std::shared_ptr<UIView> VLDetailSubsctiptionTableViewController::viewForHeaderInSection(UITableView& tableView,
                                                                                        qint64 section) {
  const auto parent = lists_.treeNode(section);
  if (!isRight(tableView) || !parent) return nullptr;
  auto view = tableView.dequeueReusableHeaderFooterViewWithIdentifier(kDetailHeader);
  if (auto header = std::dynamic_pointer_cast<VLTwoSortSubscriptionHeaderView>(view))
    header->setTwoSortModel(*parent, section);
  return view;
}

// Following

bool VLDetailSubsctiptionTableViewController::reachableOrAlert() {
  if (VLWhetherReachableModel::whetherReachable()) return true;
  if (alterview_) alterview_->show();
  return false;
}

void VLDetailSubsctiptionTableViewController::reloadRight() {
  if (rightTableView_) rightTableView_->reloadData();
}

// Reachability is tested first, so the alert shows even for a button without a category. The page
// is marked changed even if the category was already held.
void VLDetailSubsctiptionTableViewController::addInterestCell(VLColumnSortButton& button) {
  if (!reachableOrAlert() || !button.findType_3Delegate) return;
  isChanged_ = true;
  lists_.subscribe(button.findType_3Delegate);
  reloadRight();
}

void VLDetailSubsctiptionTableViewController::removecell(VLColumnSortButton& button) {
  if (!reachableOrAlert() || !button.findType_3Delegate) return;
  isChanged_ = true;
  lists_.unsubscribe(button.findType_3Delegate);
  reloadRight();
}

// Refusal leaves the lists alone, yet the right column is still reloaded, which redraws it from
// the unchanged state. A non-empty category marks the page changed even when all of it was
// subscribed before.
void VLDetailSubsctiptionTableViewController::onekeyConcern(VLColumnSortButton& button) {
  const auto parent = lists_.treeNode(button.section);
  if (reachableOrAlert() && parent) {
    if (!parent->subArray.isEmpty()) isChanged_ = true;
    lists_.subscribeAll(*parent);
  }
  reloadRight();
}

// Moving between the columns

CGFloat VLDetailSubsctiptionTableViewController::rightSectionHeight(qint64 section) const {
  const auto node = lists_.treeNode(section);
  return kDetailHeaderHeight + kDetailRowHeight * (node ? node->subArray.size() : 0);
}

// For sections of 2 and 3 rows, section 2 starts at (h + 120) + (h + 180) = 2h + 300, h being the
// header height.
CGFloat VLDetailSubsctiptionTableViewController::rightSectionTop(qint64 section) const {
  CGFloat top = 0;
  for (qint64 s = 0; s < section && s < lists_.tree().size(); ++s) top += rightSectionHeight(s);
  return top;
}

qint64 VLDetailSubsctiptionTableViewController::rightSectionAtOffset(CGFloat offset) const {
  const qint64 count = lists_.tree().size();
  CGFloat bottom = 0;
  for (qint64 s = 0; s < count; ++s) {
    bottom += rightSectionHeight(s);
    // The comparison is strict, so an offset exactly on a boundary belongs to the section that
    // starts there. A negative offset, as in a bounce at the top, gives section 0.
    if (bottom > offset) return s;
  }
  return count - 1;
}

void VLDetailSubsctiptionTableViewController::didSelectRowAtIndexPath(UITableView& tableView,
                                                                      const NSIndexPath& indexPath) {
  if (isRight(tableView)) {
    openCategory(indexPath);
    return;
  }
  // Must come before the animated scroll, whose scroll callbacks would otherwise drag the left
  // selection through every section passed on the way.
  isLeftTableViewTouchDown_ = false;
  scrollRightToSection(indexPath.section());
}

void VLDetailSubsctiptionTableViewController::scrollRightToSection(qint64 section) {
  // Not clamped: the last sections come to the top even where blank space shows below them.
  if (rightTableView_) rightTableView_->setContentOffset(CGPoint(0, rightSectionTop(section)), true);
}

void VLDetailSubsctiptionTableViewController::openCategory(const NSIndexPath& indexPath) {
  const auto parent = lists_.treeNode(indexPath.section());
  if (!parent || indexPath.row() < 0 || indexPath.row() >= parent->subArray.size()) return;
  const auto node = parent->subArray[indexPath.row()];
  if (!node) return;
  auto page = VLRoutes::make(VLCategoryRoute::fromChannel(*node));
  rightTableView_->deselectRowAtIndexPath(indexPath, true);
  // Both marks are cleared before the push, so that whatever the opened page or a notification
  // sets afterwards is still there when this page appears again.
  isRefresh_ = false;
  VLCommonSingleValueModel::newinstance()->istouchDownInterest = false;
  auto navigation = navigationController();
  // Without a page or a navigation controller nothing is pushed, though the row is deselected and
  // the marks are cleared all the same.
  if (page && navigation) {
    page->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(page, true);
  }
  reloadRight();
}

void VLDetailSubsctiptionTableViewController::scrollViewDidScroll(UIScrollView& scrollView) {
  if (isRight(scrollView) && isLeftTableViewTouchDown_) followLeftSelection();
}

// Needs no null checks: isRight has just matched the live right column, and the left one is made
// before it. The selection is not animated since this runs at each scroll step.
void VLDetailSubsctiptionTableViewController::followLeftSelection() {
  const qint64 section = rightSectionAtOffset(rightTableView_->contentOffset().y());
  if (section >= 0)
    leftTableView_->selectRowAtIndexPath(NSIndexPath(section, 0), false, UITableViewScrollPosition::Middle);
}

// A drag of either column counts. After a left tap the selection thus stays put while the finger
// drags and follows again once it lifts, including during the glide that comes after.
void VLDetailSubsctiptionTableViewController::scrollViewDidEndDragging(UIScrollView&, bool) {
  isLeftTableViewTouchDown_ = true;
}

/*
 * Shows and edits one group of the session record, which holds the same categories twice: nested
 * under second-level nodes and in a flat list. rebuildSections filters the nested list into the
 * grid's sections, which share their nodes with the record, so an edit of a section's subArray is
 * an edit of the record. Cells report presses and deletes with the index path they were configured
 * with. Each delete or accepted move updates both lists, sets isChanged_, posts the session change
 * and ends in a reload, which gives the cells fresh paths.
 */
#include "VLMySubcriptionViewController.h"

#include "VLMyCollectionReusableView.h"
#include "VLMySubscriptionViewCell.h"
#include "VLSortDetailHeadModel.h"

#include "Foundation/JSON.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/SystemLog.h"
#include "Foundation/WeakSelf.h"
#include "Other/VLFontScale.h"
#include "Other/VLHTTPTool.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLRoutes.h"
#include "Other/VLServerBase.h"
#include "Other/VLSessionFiles.h"
#include "Other/VLWhetherLoginModel.h"
#include "Other/VLWhetherReachableModel.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UICollectionViewFlowLayout.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIGestureRecognizer.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "Other/VLPalette.h"

namespace {

const QString kMyCellIdentifier = QStringLiteral("Cell");
const QString kMyHeaderIdentifier = QStringLiteral("Header");
const QString kMyFooterIdentifier = QStringLiteral("Footer");
const QString kNoSubscribeText = QStringLiteral("你还没有订阅呐");
constexpr CGFloat kMyItemWidthFactor = 0.35, kMyItemHeight = 40;
constexpr UIEdgeInsets kMySectionInset{15, 30, 15, 30};
constexpr CGFloat kMyLineSpacing = 10, kMyItemSpacing = 0;
constexpr CGFloat kMyHeaderHeight = 25, kMyFooterHeight = 30;
constexpr CGFloat kNoSubscribeWidth = 160, kNoSubscribeHeight = 180, kNoSubscribeLabelHeight = 30;

std::shared_ptr<UICollectionViewFlowLayout> mySubscriptionLayout() {
  auto layout = std::make_shared<UICollectionViewFlowLayout>();
  // Gives two columns: at a width of 320 an item is 112 wide and 260 points remain between the
  // insets, so two items take 224 and the other 36 become the gap. Three would need 1.05 times the
  // screen width and can't fit.
  layout->setItemSize(CGSize(UIScreen::mainScreen().bounds().width() * kMyItemWidthFactor, kMyItemHeight));
  layout->setSectionInset(kMySectionInset);
  layout->setMinimumLineSpacing(kMyLineSpacing);
  layout->setMinimumInteritemSpacing(kMyItemSpacing);
  // The flow layout spans headers and footers across the collection view.
  layout->setHeaderReferenceSize(CGSize(0, kMyHeaderHeight));
  layout->setFooterReferenceSize(CGSize(0, kMyFooterHeight));
  return layout;
}

// The node's place in the flat list, or -1: the shared lookup answers 0 for a node it does not find.
qint64 flatIndexOf(const VLThreeSortList& flat, const VLThreeSortModel& node) {
  // An answer of 0 is ambiguous, so the entry found there must also carry the node's name. The
  // range test covers an empty list, where even 0 is out of bounds.
  const qint64 at = VLSortDetailHeadModel::getThreeSortModelInInterestNoStructArray(flat, node);
  return at >= 0 && at < flat.size() && flat.at(at) && flat.at(at)->name == node.name ? at : -1;
}

}  // namespace

// The grid exists from construction on, so collectionView() can be used before the view is loaded;
// its item width is fixed from the screen width at this moment.
VLMySubcriptionViewController::VLMySubcriptionViewController()
    : collectionView_(std::make_shared<UICollectionView>(UIScreen::mainScreen().bounds(), mySubscriptionLayout())) {}

VLMySubcriptionViewController::~VLMySubcriptionViewController() = default;

void VLMySubcriptionViewController::setSubscriptionGroup(std::shared_ptr<VLLoginSingle> record, int group) {
  record_ = std::move(record);
  group_ = group;
  rebuildSections();
  // Before the view is loaded only the data is replaced; viewWillAppear does the first reload and
  // decides on the empty state.
  if (!isViewLoaded()) return;
  collectionView_->reloadData();
  updateEmptyState();
}

int VLMySubcriptionViewController::itemNumber() const { return group_ + 2; }

VLSortGroup* VLMySubcriptionViewController::typeOneInterestStruct() const {
  if (!record_ || group_ < 0 || group_ >= record_->userInterestStructArray.size()) return nullptr;
  return &record_->userInterestStructArray[group_];
}

// Returns a pointer into the record, not a copy, so that removals and moves land in the session's
// own list. Callers fetch it again for each operation and don't keep it, since a change to the
// outer array could move the list.
VLThreeSortList* VLMySubcriptionViewController::typeThreeInterestedStruct() const {
  if (!record_ || group_ < 0 || group_ >= record_->userInterestNoStructArray.size()) return nullptr;
  return &record_->userInterestNoStructArray[group_];
}

// Copies pointers, not nodes. Null and empty nodes are skipped, so a section number is not an
// index into the record's group: with A holding two items, B none and C one, section 0 is A and
// section 1 is C.
void VLMySubcriptionViewController::rebuildSections() {
  typeOneInterestStructArray_.clear();
  if (auto* groups = typeOneInterestStruct())
    for (const auto& node : *groups)
      if (node && !node->subArray.isEmpty()) typeOneInterestStructArray_.append(node);
}

// The single bounds check for index paths that come from cells and the grid: a path outside the
// current sections gives null, and callers have to test for it.
std::shared_ptr<VLThreeSortModel> VLMySubcriptionViewController::nodeAt(const NSIndexPath& indexPath) const {
  const qint64 s = indexPath.section(), r = indexPath.item();
  if (s < 0 || s >= typeOneInterestStructArray_.size()) return nullptr;
  const auto& items = typeOneInterestStructArray_.at(s)->subArray;
  return r >= 0 && r < items.size() ? items.at(r) : nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// Lifecycle

void VLMySubcriptionViewController::loadView() {
  // A shared pointer to this object can't be had while it is being constructed, so the grid is
  // linked to its data source and delegate here. The grid is itself the page's view, which makes
  // the empty state's picture and label subviews of the grid.
  auto self = sharedSelf(this);
  collectionView_->setDataSource(std::static_pointer_cast<UICollectionViewDataSource>(self));
  collectionView_->setDelegate(std::static_pointer_cast<UICollectionViewDelegateFlowLayout>(self));
  setView(collectionView_);
}

void VLMySubcriptionViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  isEditing_ = false;
  alterview_ = VLWhetherReachableModel::makeNoNetworkAlert();
  collectionView_->registerClass<VLMySubscriptionViewCell>(kMyCellIdentifier);
  collectionView_->registerClassForSupplementaryViewOfKind<VLMyCollectionReusableView>(
      UICollectionElementKindSectionHeader, kMyHeaderIdentifier);
  collectionView_->registerClassForSupplementaryViewOfKind<VLMyCollectionReusableView>(
      UICollectionElementKindSectionFooter, kMyFooterIdentifier);
  collectionView_->setBackgroundColor(Qt::white);
  view()->setBackgroundColor(Qt::white);
  // The host turns it on for the page in view.
  collectionView_->setScrollsToTop(false);
  // Must run before updateEmptyState can have an effect, as that returns early while there is no
  // picture.
  noSubscribe();
  // The block holds the page weakly, so the observer does not keep it alive and a notice that
  // comes after the page has gone does nothing.
  editCompleteObserver_ = NotificationCenter::defaultCenter().addObserverForName(
      QStringLiteral("editComplete"), nullptr, [weak = weakSelf(this)](const Notification&) {
        if (auto page = weak.lock()) page->editComplete();
      });
}

void VLMySubcriptionViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
  // The sections are a filtered copy, so nodes added, filled or emptied in the record while the
  // page was away show up only after this rebuild. It has to come before the reload and the
  // empty-state test, which both read the result.
  rebuildSections();
  collectionView_->reloadData();
  updateEmptyState();
}

void VLMySubcriptionViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  removeEmptyState();
  if (isEditing_) NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("IntersetedEditNotComplete"));
}

void VLMySubcriptionViewController::viewDidDisappear(bool animated) {
  UIViewController::viewDidDisappear(animated);
  setDeleteButtonHidden(true);
}

// ---------------------------------------------------------------------------------------------------------------
// Empty state

void VLMySubcriptionViewController::noSubscribe() {
  // For a view 320 wide on a screen 568 high this gives x = 100 and y = 84; the picture then ends
  // at y = 264 and the label starts at x = 90, y = 274.
  const CGFloat x = view()->bounds().width() / 2 - 60, y = UIScreen::mainScreen().bounds().height() / 2 - 200;
  noSubscribeImageView_ = std::make_shared<UIImageView>(CGRect(x, y, kNoSubscribeWidth, kNoSubscribeHeight));
  noSubscribeImageView_->setImage(UIImage::imageNamed(kNoSubscribeText));
  const CGRect picture = noSubscribeImageView_->frame();
  noSubscribeLabel_ = std::make_shared<UILabel>(
      CGRect(picture.left() - 10, picture.bottom() + 10, kNoSubscribeWidth, kNoSubscribeLabelHeight));
  noSubscribeLabel_->setText(kNoSubscribeText);
  noSubscribeLabel_->setTextAlignment(NSTextAlignment::Left);
  noSubscribeLabel_->setTextColor(VLPalette::kPlaceholder);
  noSubscribeLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kLargeTitle));
  noSubscribeLabel_->setAdjustsFontSizeToFitWidth(true);
}

void VLMySubcriptionViewController::updateEmptyState() {
  if (!noSubscribeImageView_) return;
  if (!typeOneInterestStructArray_.isEmpty()) return removeEmptyState();
  // Adding a view that is already a subview only brings it to the front, so repeated calls while
  // the grid is empty do not stack copies.
  view()->addSubview(noSubscribeImageView_);
  view()->addSubview(noSubscribeLabel_);
}

void VLMySubcriptionViewController::removeEmptyState() {
  if (noSubscribeImageView_) noSubscribeImageView_->removeFromSuperview();
  if (noSubscribeLabel_) noSubscribeLabel_->removeFromSuperview();
}

// ---------------------------------------------------------------------------------------------------------------
// Grid

qint64 VLMySubcriptionViewController::numberOfSectionsInCollectionView(UICollectionView&) {
  // A section counted here has at least one item when the list is built, and removeSubscription
  // takes out a section as soon as its last item goes.
  return typeOneInterestStructArray_.size();
}

qint64 VLMySubcriptionViewController::numberOfItemsInSection(UICollectionView&, qint64 section) {
  if (section < 0 || section >= typeOneInterestStructArray_.size()) return 0;
  return typeOneInterestStructArray_.at(section)->subArray.size();
}

std::shared_ptr<UICollectionViewCell> VLMySubcriptionViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& indexPath) {
  auto cell = collectionView.dequeueReusableCellWithReuseIdentifier(kMyCellIdentifier, indexPath);
  auto item = std::dynamic_pointer_cast<VLMySubscriptionViewCell>(cell);
  if (!item) return cell;
  item->setDelegate(std::static_pointer_cast<VLMySubscriptionViewDelegate>(sharedSelf(this)));
  // The cell stores this path and sends it back with a press or a delete, so a change to the
  // sections needs a reload; without one, the cells behind the changed item would name the wrong
  // category. A null node is passed on and leaves the cell blank.
  item->setMySubscriptionViewWithModel(nodeAt(indexPath), indexPath);
  // A recycled cell still has the badge state of its last use, so it is set on every
  // configuration.
  item->setDeleteButtonHidden(!isEditing_);
  return item;
}

std::shared_ptr<UICollectionReusableView> VLMySubcriptionViewController::viewForSupplementaryElementOfKind(
    UICollectionView& collectionView, const QString& kind, const NSIndexPath& atIndexPath) {
  const bool header = kind == UICollectionElementKindSectionHeader;
  auto view = collectionView.dequeueReusableSupplementaryViewOfKind(
      kind, header ? kMyHeaderIdentifier : kMyFooterIdentifier, atIndexPath);
  auto reusable = std::dynamic_pointer_cast<VLMyCollectionReusableView>(view);
  const qint64 s = atIndexPath.section();
  if (!reusable || s < 0 || s >= typeOneInterestStructArray_.size()) return view;
  reusable->setReusableViewWithModel(typeOneInterestStructArray_.at(s), header);
  // With three sections, footers 0 and 1 get the rule and footer 2 does not.
  if (!header && s + 1 < typeOneInterestStructArray_.size()) reusable->setBorderView();
  return reusable;
}

void VLMySubcriptionViewController::didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& indexPath) {
  const auto node = nodeAt(indexPath);
  if (isEditing_ || !node) return;
  auto page = VLRoutes::make(VLCategoryRoute::fromChannel(*node));
  // Without a registered category page the factory has logged it and the grid stays.
  auto navigation = navigationController();
  if (page && navigation) navigation->pushViewController(page, true);
}

// ---------------------------------------------------------------------------------------------------------------
// Edit mode and delete

void VLMySubcriptionViewController::mySubscriptionViewLongPressActionWithIndexPath(const NSIndexPath& indexPath,
                                                                                   UIGestureRecognizer& recognizer) {
  switch (recognizer.state()) {
    case UIGestureRecognizerState::Began:
      // Edit mode starts with the press itself, so it is on even if the finger lifts without
      // moving the item.
      beginEditing(recognizer);
      collectionView_->beginInteractiveMovementForItemAtIndexPath(indexPath);
      break;
    case UIGestureRecognizerState::Changed:
      // The grid expects the target in its own coordinates, which scroll with the content, and not
      // in those of the cell or the window.
      collectionView_->updateInteractiveMovementTargetPosition(recognizer.locationInView(collectionView_.get()));
      break;
    case UIGestureRecognizerState::Ended:
      NSLog(QStringLiteral("结束触发长按操作"));
      // The item gets a new press when it is configured again (the drop below reloads the grid).
      recognizer.setEnabled(false);
      // The drop arrives in moveItemAtIndexPath, whose reload configures the cells again; a cell
      // that finds its recognizer disabled then arms a new one.
      collectionView_->endInteractiveMovement();
      break;
    // The item goes back to where it was and no list changes. Edit mode stays on, and the
    // recognizer stays enabled for another press.
    case UIGestureRecognizerState::Cancelled: collectionView_->cancelInteractiveMovement(); break;
    default: break;
  }
}

void VLMySubcriptionViewController::beginEditing(UIGestureRecognizer& recognizer) {
  NSLog(QStringLiteral("开始触发长按手势"));
  // Set before the notice and the badges, so that a cell configured as a result of either already
  // sees edit mode.
  isEditing_ = true;
  // Held weakly because the recognizer belongs to its cell, which may replace it while the page is
  // still editing.
  longPressGestureRecognizer_ = recognizer.weak_from_this();
  NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("addRightButton"));
  setDeleteButtonHidden(false);
}

void VLMySubcriptionViewController::editComplete() {
  isEditing_ = false;
  // Stops a press that is still under way. If the cell has let go of the recognizer by now, lock
  // gives null and only the flag and the badges change.
  if (auto recognizer = longPressGestureRecognizer_.lock()) recognizer->setEnabled(false);
  setDeleteButtonHidden(true);
}

void VLMySubcriptionViewController::setDeleteButtonHidden(bool hidden) {
  // Items configured later take the badge state from isEditing.
  for (const auto& cell : collectionView_->visibleCells())
    if (auto item = std::dynamic_pointer_cast<VLMySubscriptionViewCell>(cell)) item->setDeleteButtonHidden(hidden);
}

void VLMySubcriptionViewController::mySubscriptionCellDelete(const NSIndexPath& indexPath) {
  // Without a network the alert is all that happens: lists, flags and isChanged_ stay as they
  // were.
  if (!VLWhetherReachableModel::whetherReachable()) {
    alterview_->show();
  } else {
    removeSubscription(indexPath);
  }
  // Tested after the removal, so deleting the last category of the group announces the end of
  // editing and brings up the empty state at once.
  if (typeOneInterestStructArray_.isEmpty()) {
    NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("IntersetedEditNotComplete"));
    updateEmptyState();
  }
}

void VLMySubcriptionViewController::removeSubscription(const NSIndexPath& indexPath) {
  const auto node = nodeAt(indexPath);
  if (!node) return;
  // The flags are cleared on the node that the lists share. A pin request still out for it reads
  // isIntrest when the answer comes, so this also keeps a late acceptance from pinning it again.
  // The local pointer keeps the node alive while it leaves both lists.
  node->isIntrest = false;
  node->whetherToTop = false;
  if (auto* flat = typeThreeInterestedStruct()) {
    if (const qint64 at = flatIndexOf(*flat, *node); at >= 0) flat->removeAt(at);
  }
  auto& items = typeOneInterestStructArray_[indexPath.section()]->subArray;
  items.removeAt(indexPath.item());
  isChanged_ = true;
  // Posted once both of the record's lists have lost the category, so a listener that reads them
  // finds them in agreement.
  VLSessionFiles::postSessionChanged();
  // Only the page's section goes; the emptied node stays in the record's group, where
  // rebuildSections skips it. Later sections move up by one, so their cells need the reload for
  // correct paths.
  if (items.isEmpty()) typeOneInterestStructArray_.removeAt(indexPath.section());
  collectionView_->reloadData();
}

// ---------------------------------------------------------------------------------------------------------------
// Reordering

bool VLMySubcriptionViewController::canMoveItemAtIndexPath(UICollectionView&, const NSIndexPath&) { return true; }

void VLMySubcriptionViewController::moveItemAtIndexPath(UICollectionView& collectionView,
                                                        const NSIndexPath& sourceIndexPath,
                                                        const NSIndexPath& toIndexPath) {
  const qint64 s = sourceIndexPath.section();
  const qint64 from = sourceIndexPath.item(), to = toIndexPath.item();
  // Categories stay under their own second-level category.
  if (s != toIndexPath.section() || !nodeAt(sourceIndexPath) || !nodeAt(toIndexPath)) {
    // Nothing has changed in the lists, so the reload puts the dragged item back in its old place.
    collectionView.reloadData();
    return;
  }
  isChanged_ = true;
  auto& items = typeOneInterestStructArray_[s]->subArray;
  // The move is made in neighbouring steps so that every item passed is checked for a pin and the
  // flat list follows. At most one loop runs: from 0 to 2, A B C becomes B A C, then B C A; from 2
  // to 0, it becomes A C B, then C A B.
  for (qint64 i = from; i < to; ++i) exchangeNeighbours(items, i);
  for (qint64 i = from - 1; i >= to; --i) exchangeNeighbours(items, i);
  VLSessionFiles::postSessionChanged();
  collectionView.reloadData();
}

void VLMySubcriptionViewController::exchangeNeighbours(VLThreeSortList& section, qint64 i) {
  // Taken as copies of the pointers, since the entries they come from are moved below. The lower
  // one is the one that rises, whichever way the drag goes: when a pinned item is dragged down,
  // the neighbour it passes makes the request.
  const auto upper = section.at(i), lower = section.at(i + 1);
  // A category that moves above a pinned one asks to be pinned too.
  const bool passesPinned = upper->whetherToTop;
  if (passesPinned && VLWhetherLoginModel::userWhetherLogin()) toTopDataRequest(lower);
  if (auto* flat = typeThreeInterestedStruct()) {
    // Neighbours in the section need not be adjacent in the flat list. If either is not found
    // there, the flat list is left alone and only the section changes.
    const qint64 a = flatIndexOf(*flat, *upper), b = flatIndexOf(*flat, *lower);
    if (a >= 0 && b >= 0) {
      if (passesPinned) {
        // The riser goes directly in front of the pinned entry. With a = 1 and b = 3, P U Q L
        // becomes P L U Q. With b = 0 and a = 2, taking L out of L Q U shifts U to 1, so L goes in
        // at a - 1 = 1 and gives Q L U.
        flat->removeAt(b);
        flat->insert(b < a ? a - 1 : a, lower);
      } else {
        // Without a pin the two trade places and the entries between them stay put.
        flat->swapItemsAt(a, b);
      }
    }
  }
  section.swapItemsAt(i, i + 1);
}

void VLMySubcriptionViewController::toTopDataRequest(const std::shared_ptr<VLThreeSortModel>& node) {
  if (!node) return;
  // Without a record the user is sent as -1. The type is the group's number plus 2, so group 3 is
  // sent as 5.
  const auto body = VLPostParametersModel::setThirdTypeToTopParameters(record_ ? record_->userID : -1, itemNumber(),
                                                                       QString::number(node->TypeThreeID));
  std::weak_ptr<VLThreeSortModel> weak = node;
  // Sent outside the request sender: the category's pin is the session's and takes the answer even when the screen
  // has gone by then.
  VLHTTPTool::postRequestWithUrlStr(
      VLServerBase::longBase() + QStringLiteral("/user/topThirdType"), body,
      [weak](const QJsonValue& reply) {
        auto pinned = weak.lock();
        if (!pinned) return;
        // A reply that is not an object counts as a refusal, just like a result of 0, and a
        // refusal clears the pin even if the node had one before the request.
        const bool accepted = reply.isObject() && jsonInteger(reply.toObject(), u"topThirdTypeResult") != 0;
        // Unsubscribed while the report was out: it stays unpinned.
        pinned->whetherToTop = accepted && pinned->isIntrest;
      },
      [weak](const NSError& error) {
        NSLog(QStringLiteral("error:%1").arg(error.localizedDescription()));
        // A failed request also leaves the category unpinned, though its new place in the lists is
        // kept.
        if (auto pinned = weak.lock()) pinned->whetherToTop = false;
      });
}

/*
 * Shows members and tool items in a collection view that answers its own data source and delegate
 * calls. An index below users_.size() is a member and the ones after it are tools, so the list and
 * the permission flags together decide what each cell becomes. The cells' gestures either change
 * showDeleteTip_ and reload, or go on to the delegate. A badge comes back through
 * deleteTipButtonClicked, which edits the grid's own copy of the list before telling the delegate.
 */
#include "ZelConversationSettingTableViewHeader.h"

#include "ZelUtilities.h"

#include "Foundation/SystemLog.h"
#include "Kits/MessagingKit.h"
#include "Kits/MessagingKitStrings.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UICollectionViewFlowLayout.h"
#include "UIKit/UILongPressGestureRecognizer.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITapGestureRecognizer.h"

#include <QUrl>

namespace {
const QString kKitBundle = QStringLiteral("Imkit.bundle");

std::shared_ptr<UICollectionViewFlowLayout> gridLayout() {
  auto layout = std::make_shared<UICollectionViewFlowLayout>();
  layout->setScrollDirection(UICollectionViewScrollDirection::Vertical);
  // This is a minimum: the flow layout spreads the width left over in a full line between its
  // items.
  layout->setMinimumInteritemSpacing(ZelConversationSettingTableViewHeader::kSpacing);
  layout->setMinimumLineSpacing(ZelConversationSettingTableViewHeader::kSpacing);
  return layout;
}

void removeGestures(UIView& view) {
  // The loop walks a copy, because each removal changes the view's own list.
  for (auto recognizer : std::vector(view.gestureRecognizers())) view.removeGestureRecognizer(recognizer);
}
}  // namespace

ZelConversationSettingTableViewHeader::ZelConversationSettingTableViewHeader()
    : UICollectionView(CGRect(0, 0, UIScreen::mainScreen().bounds().width(), kInitialHeight), gridLayout()) {
  // The grid does not scroll by itself; its owner moves the content offset along with the table.
  setScrollEnabled(false);
  registerClass<ZelConversationSettingTableViewHeaderItem>(kReuseIdentifier);
}

// The weak references to itself need an owning shared_ptr, which does not exist yet inside the
// constructor. Being weak, they do not keep the grid alive.
std::shared_ptr<ZelConversationSettingTableViewHeader> ZelConversationSettingTableViewHeader::create() {
  auto grid = std::make_shared<ZelConversationSettingTableViewHeader>();
  grid->setDataSource(std::weak_ptr<UICollectionViewDataSource>(grid));
  grid->setDelegate(std::weak_ptr<UICollectionViewDelegate>(grid));
  return grid;
}

// With 5 members this gives 7 items when removing is allowed, 6 when only inviting is, and 5 when
// neither is. The add item is then index 5 and the remove item index 6.
qint64 ZelConversationSettingTableViewHeader::numberOfItemsInSection(UICollectionView&, qint64) {
  const qint64 members = users_.size();
  if (isAllowedDeleteMember_) return members + 2;
  return isAllowedInviteMember_ ? members + 1 : members;
}

std::shared_ptr<UICollectionViewCell> ZelConversationSettingTableViewHeader::cellForItemAtIndexPath(
    UICollectionView&, const NSIndexPath& indexPath) {
  auto item = std::static_pointer_cast<ZelConversationSettingTableViewHeaderItem>(
      dequeueReusableCellWithReuseIdentifier(kReuseIdentifier, indexPath));
  NSLog(QStringLiteral("self.users.count:%1").arg(users_.size()));
  // A reused cell still carries the recognizers of its former item, which may hold another
  // member's id. Without this they would pile up and fire for the wrong user.
  removeGestures(*item);
  // setUpTool leaves the badge alone, so a cell that showed a member in delete mode has to lose it
  // here.
  item->btnImg()->setHidden(true);
  const qint64 index = indexPath.item();
  if (index < users_.size()) setUpMember(*item, users_[index]);
  else setUpTool(*item, index == users_.size() ? QStringLiteral("add_members") : QStringLiteral("delete_members"),
                 index > users_.size());
  return item;
}

void ZelConversationSettingTableViewHeader::setUpMember(ZelConversationSettingTableViewHeaderItem& item,
                                                        const MessagingUserInfo& user) {
  item.ivAva()->setImageWithURL(QUrl(user.portraitUri), UIImage::imageNamed(QStringLiteral("icon_person")));
  item.titleLabel()->setText(user.name);
  item.setUserId(user.userId);
  item.btnImg()->setHidden(!showDeleteTip_);
  item.setDelegate(std::weak_ptr<ZelConversationSettingTableViewHeaderItemDelegate>(sharedSelf(this)));
  auto press = std::make_shared<UILongPressGestureRecognizer>([weak = weakSelf(this)](UIGestureRecognizer& gesture) {
    auto self = weak.lock();
    // A long press reports several states; acting on Began alone enters delete mode, and reloads,
    // once per press.
    if (self && gesture.state() == UIGestureRecognizerState::Began) self->showDeleteTipGesture();
  });
  press->setMinimumPressDuration(kPressDuration);
  item.addGestureRecognizer(press);
  // The handler keeps the id and not the index, since removals shift the indexes.
  const QString userId = user.userId;
  item.addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak = weakSelf(this), userId](UIGestureRecognizer&) {
    if (auto self = weak.lock()) self->hidesDeleteTip(userId);
  }));
}

void ZelConversationSettingTableViewHeader::setUpTool(ZelConversationSettingTableViewHeaderItem& item,
                                                      const QString& image, bool removeItem) {
  item.titleLabel()->setText(QString());
  item.setUserId(QString());
  item.ivAva()->setImage(ZelUtilities::imageNamedOfBundle(image, kKitBundle));
  // The add item gets no recognizers, so its taps are left to the collection view's selection and
  // arrive in didSelectItemAtIndexPath.
  if (!removeItem) return;
  auto press = std::make_shared<UILongPressGestureRecognizer>([weak = weakSelf(this)](UIGestureRecognizer& gesture) {
    auto self = weak.lock();
    if (self && gesture.state() == UIGestureRecognizerState::Began) self->showDeleteTipGesture();
  });
  press->setMinimumPressDuration(kPressDuration);
  item.addGestureRecognizer(press);
  item.addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak = weakSelf(this)](UIGestureRecognizer&) {
    if (auto self = weak.lock()) self->notShowDeleteTip();
  }));
}

// Badges are shown or hidden only while a cell is set up, so a change of mode needs a reload to be
// seen.
void ZelConversationSettingTableViewHeader::setDeleteMode(bool on) {
  showDeleteTip_ = on;
  reloadData();
}

// Members get the long press whatever the permission, so the permission is checked here.
void ZelConversationSettingTableViewHeader::showDeleteTipGesture() {
  if (isAllowedDeleteMember_) setDeleteMode(true);
}

void ZelConversationSettingTableViewHeader::notShowDeleteTip() {
  if (showDeleteTip_) setDeleteMode(false);
}

// In delete mode a tap on a member only ends the mode, and the delegate hears nothing of it.
void ZelConversationSettingTableViewHeader::hidesDeleteTip(const QString& userId) {
  if (showDeleteTip_) {
    setDeleteMode(false);
    return;
  }
  if (auto delegate = delegate_.lock()) delegate->didTipHeaderClicked(userId);
}

void ZelConversationSettingTableViewHeader::deleteTipButtonClicked(ZelConversationSettingTableViewHeaderItem& item) {
  const auto indexPath = indexPathForCell(&item);
  // The position is looked up at the time of the tap, as earlier removals may have moved the cell.
  // A cell no longer in the grid, or one past the members, is ignored.
  if (!indexPath || indexPath->item() >= users_.size()) return;
  // This must be a copy: the list element is gone by the time the delegate receives the user.
  const MessagingUserInfo user = users_[indexPath->item()];
  if (user.userId == MessagingKit::sharedKit().currentUserId()) {
    auto alert = std::make_shared<UIAlertView>(
        QString(), MessagingKitStrings::text(QStringLiteral("CanNotRemoveSelf"), QStringLiteral("不能移除自己")),
        std::weak_ptr<UIAlertViewDelegate>(), MessagingKitStrings::text(QStringLiteral("OK"), QStringLiteral("确定")));
    alert->show();
    return;
  }
  // The list shrinks before the items are deleted, because the collection view expects its data
  // source to report the new count, for example 6 after 7.
  users_.removeAt(indexPath->item());
  deleteItemsAtIndexPaths({*indexPath});
  if (auto delegate = delegate_.lock()) {
    // The index path is the position before the removal. The reload comes after the call, so that
    // changes the delegate makes to the members or permissions show.
    delegate->deleteTipButtonClicked(*indexPath, user);
    reloadData();
  }
}

std::optional<CGSize> ZelConversationSettingTableViewHeader::sizeForItemAtIndexPath(UICollectionView&,
                                                                                    UICollectionViewLayout&,
                                                                                    const NSIndexPath&) {
  return CGSize(kItemWidth, kItemHeight);
}

std::optional<UIEdgeInsets> ZelConversationSettingTableViewHeader::insetForSectionAtIndex(UICollectionView&,
                                                                                         UICollectionViewLayout&,
                                                                                         qint64) {
  return UIEdgeInsets{kInset, kInset, kInset, kInset};
}

// The index path can lie past the members: with 5 of them, the add item arrives as item 5, so the
// delegate must compare it with the list's size before using it as an index.
void ZelConversationSettingTableViewHeader::didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& indexPath) {
  if (auto delegate = delegate_.lock()) delegate->settingTableViewHeaderIndexPathOfSelectedItem(*this, indexPath, users_);
}

// The layout is prepared here so that the height is current without waiting for a layout pass. At
// a width of 375 the insets leave 355, which fits 5 items (5 x 56 + 4 x 5 = 300); 7 items take two
// lines, 10 + 76 + 5 + 76 + 10 = 177.
double ZelConversationSettingTableViewHeader::contentHeight() {
  auto layout = collectionViewLayout();
  layout->prepareLayout();
  return layout->collectionViewContentSize().height();
}

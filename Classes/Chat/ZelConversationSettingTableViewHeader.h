#pragma once
// The member grid over a settings table: one 56 x 76 item per member, then the add item when inviting is allowed
// and the remove item after it when removing is allowed. A long press (0.28 s) on a member or on the remove item
// enters delete mode, where each member shows a badge; a tap on a member or on the remove item leaves it (a tap
// on a member outside delete mode goes to the delegate). A badge removes its member from the grid and tells the
// delegate, except for the messaging kit's current user, who gets the "CanNotRemoveSelf" alert instead.
//
// Made with create(), since the grid is its own data source and delegate.

#include "ZelConversationSettingTableViewHeaderDelegate.h"
#include "ZelConversationSettingTableViewHeaderItem.h"

#include "UIKit/UICollectionView.h"
#include "UIKit/UICollectionViewDataSource.h"
#include "UIKit/UICollectionViewDelegateFlowLayout.h"

class ZelConversationSettingTableViewHeader : public UICollectionView,
                                              public UICollectionViewDataSource,
                                              public UICollectionViewDelegateFlowLayout,
                                              public ZelConversationSettingTableViewHeaderItemDelegate {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("ZelConversationSettingTableViewHeaderItem");
  static constexpr double kItemWidth = 56;
  static constexpr double kItemHeight = 76;
  static constexpr double kInset = 10;
  static constexpr double kSpacing = 5;
  static constexpr double kPressDuration = 0.28;
  static constexpr double kInitialHeight = 120;

  static std::shared_ptr<ZelConversationSettingTableViewHeader> create();
  ZelConversationSettingTableViewHeader();

  QList<MessagingUserInfo>& users() { return users_; }
  void setUsers(const QList<MessagingUserInfo>& users) { users_ = users; }
  bool showDeleteTip() const { return showDeleteTip_; }
  bool isAllowedDeleteMember() const { return isAllowedDeleteMember_; }
  void setIsAllowedDeleteMember(bool allowed) { isAllowedDeleteMember_ = allowed; }
  bool isAllowedInviteMember() const { return isAllowedInviteMember_; }
  void setIsAllowedInviteMember(bool allowed) { isAllowedInviteMember_ = allowed; }
  void setSettingTableViewHeaderDelegate(std::weak_ptr<ZelConversationSettingTableViewHeaderDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  // The height the grid's items take at its width.
  double contentHeight();

  // The gestures of the items.
  void showDeleteTipGesture();
  void notShowDeleteTip();
  void hidesDeleteTip(const QString& userId);

  // ZelConversationSettingTableViewHeaderItemDelegate:
  void deleteTipButtonClicked(ZelConversationSettingTableViewHeaderItem& item) override;

  // UICollectionViewDataSource (the collection view's own queries of the same names stay in reach):
  using UICollectionView::cellForItemAtIndexPath;
  using UICollectionView::numberOfItemsInSection;
  qint64 numberOfItemsInSection(UICollectionView& collectionView, qint64 section) override;
  std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                               const NSIndexPath& indexPath) override;
  // UICollectionViewDelegateFlowLayout:
  std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collectionView, UICollectionViewLayout& layout,
                                               const NSIndexPath& indexPath) override;
  std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView& collectionView, UICollectionViewLayout& layout,
                                                     qint64 section) override;
  void didSelectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath) override;

  QString className() const override { return QStringLiteral("ZelConversationSettingTableViewHeader"); }

private:
  void setUpMember(ZelConversationSettingTableViewHeaderItem& item, const MessagingUserInfo& user);
  void setUpTool(ZelConversationSettingTableViewHeaderItem& item, const QString& image, bool removeItem);
  void setDeleteMode(bool on);

  QList<MessagingUserInfo> users_;
  bool showDeleteTip_ = false;
  bool isAllowedDeleteMember_ = false;
  bool isAllowedInviteMember_ = true;
  std::weak_ptr<ZelConversationSettingTableViewHeaderDelegate> delegate_;
};

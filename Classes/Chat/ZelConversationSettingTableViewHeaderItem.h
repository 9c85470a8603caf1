#pragma once
// One item of the member grid: the avatar (56 high, rounded), the name under it (15 high, 5 below) and the delete
// badge (20 x 20, top left, hidden unless the grid is in delete mode). The badge tells the delegate.

#include "UIKit/UIButton.h"
#include "UIKit/UICollectionViewCell.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"

#include <memory>

class ZelConversationSettingTableViewHeaderItem;

class ZelConversationSettingTableViewHeaderItemDelegate {
public:
  virtual ~ZelConversationSettingTableViewHeaderItemDelegate() = default;
  virtual void deleteTipButtonClicked(ZelConversationSettingTableViewHeaderItem& item) = 0;
};

class ZelConversationSettingTableViewHeaderItem : public UICollectionViewCell {
public:
  static constexpr double kAvatarHeight = 56;
  static constexpr double kTitleGap = 5;
  static constexpr double kTitleHeight = 15;
  static constexpr double kBadgeSide = 20;

  explicit ZelConversationSettingTableViewHeaderItem(const CGRect& frame = {});

  const std::shared_ptr<UIImageView>& ivAva() const { return ivAva_; }
  const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<UIButton>& btnImg() const { return btnImg_; }
  const QString& userId() const { return userId_; }
  void setUserId(const QString& userId) { userId_ = userId; }
  void setDelegate(std::weak_ptr<ZelConversationSettingTableViewHeaderItemDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  void deleteItem();

  // UIView:
  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("ZelConversationSettingTableViewHeaderItem"); }

private:
  std::shared_ptr<UIView> container_ = std::make_shared<UIView>();
  std::shared_ptr<UIImageView> ivAva_ = std::make_shared<UIImageView>();
  std::shared_ptr<UILabel> titleLabel_ = std::make_shared<UILabel>();
  std::shared_ptr<UIButton> btnImg_ = std::make_shared<UIButton>();
  QString userId_;
  std::weak_ptr<ZelConversationSettingTableViewHeaderItemDelegate> delegate_;
};

#pragma once
// A row of the friend search: the portrait (aspect-fill), the name (grey 85, system font 20) and the add button
// (a VLThumpButton carrying the row's index path). The screen sets their frames and contents.

#include "UIKit/UITableViewCell.h"

class UIImageView;
class UILabel;
class VLThumpButton;

class ZelSearchResultTableViewCell : public UITableViewCell {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("ZelSearchResultTableViewCell");

  ZelSearchResultTableViewCell();

  const std::shared_ptr<UIImageView>& FriendImgeView() const { return friendImgeView_; }
  const std::shared_ptr<UILabel>& FriendLabel() const { return friendLabel_; }
  const std::shared_ptr<VLThumpButton>& AddFriendButton() const { return addFriendButton_; }

  // UIView:
  QString className() const override { return QStringLiteral("ZelSearchResultTableViewCell"); }

private:
  std::shared_ptr<UIImageView> friendImgeView_;
  std::shared_ptr<UILabel> friendLabel_;
  std::shared_ptr<VLThumpButton> addFriendButton_;
};

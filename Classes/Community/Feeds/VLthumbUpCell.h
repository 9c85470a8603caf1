#pragma once
// One like the logged-in user received: the liker's portrait, "%@ 赞了你" (the first "赞了你" in yellow) and the
// relative time, and the grey box quoting the post ("@%@:%@"). Filling lays the row out and sets its height:
// 85 + quote. A tap anywhere on the row goes to the delegate with the row's tag.

#include "TaviImageView.h"
#include "VLthumbUpCellDelegate.h"

#include "Kits/CommunityLike.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITableViewCell.h"

class VLthumbUpCell : public UITableViewCell {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("thumbUpCell");

  explicit VLthumbUpCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                         const QString& reuseIdentifier = kReuseIdentifier);
  VLthumbUpCell(const VLthumbUpCell&) = delete;
  VLthumbUpCell& operator=(const VLthumbUpCell&) = delete;

  void setThumbUpCell(const CommunityLikeRef& like);
  void tapOnCell();

  std::shared_ptr<TaviImageView> thumbUpImageView() const { return thumbUpImageView_; }
  std::shared_ptr<UILabel> thumbUpNameLabel() const { return thumbUpNameLabel_; }
  std::shared_ptr<UILabel> timeLabel() const { return timeLabel_; }
  std::shared_ptr<UIView> thumbUpView() const { return thumbUpView_; }
  std::shared_ptr<UILabel> thumbContentLabel() const { return thumbContentLabel_; }
  std::weak_ptr<VLthumbUpCellDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VLthumbUpCellDelegate> delegate) { delegate_ = std::move(delegate); }

  // UIView:
  QString className() const override { return QStringLiteral("VLthumbUpCell"); }

private:
  void initView();
  void setRowHeight(double height);

  std::shared_ptr<TaviImageView> thumbUpImageView_;
  std::shared_ptr<UILabel> thumbUpNameLabel_;
  std::shared_ptr<UILabel> timeLabel_;
  std::shared_ptr<UIView> thumbUpView_;
  std::shared_ptr<UILabel> thumbContentLabel_;
  std::weak_ptr<VLthumbUpCellDelegate> delegate_;
};

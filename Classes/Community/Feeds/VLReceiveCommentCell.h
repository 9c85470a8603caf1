#pragma once
// One comment the logged-in user received: the commenter's portrait, name and relative time, the comment's text
// with 5-point line spacing, and the grey box quoting the post ("@%@:%@"). Filling lays the row out and sets its
// height: 95 + text + quote. A tap anywhere on the row goes to the delegate with the row's tag.

#include "TaviImageView.h"
#include "VLReceiveCommentCellDelegate.h"

#include "Kits/CommunityComment.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITableViewCell.h"

class VLReceiveCommentCell : public UITableViewCell {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("commentCell");

  explicit VLReceiveCommentCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                const QString& reuseIdentifier = kReuseIdentifier);
  VLReceiveCommentCell(const VLReceiveCommentCell&) = delete;
  VLReceiveCommentCell& operator=(const VLReceiveCommentCell&) = delete;

  void setReceiveCommentCell(const CommunityCommentRef& comment);
  void tapOnCell();

  std::shared_ptr<TaviImageView> replyerImageView() const { return replyerImageView_; }
  std::shared_ptr<UILabel> replyerNameLabel() const { return replyerNameLabel_; }
  std::shared_ptr<UILabel> timeLabel() const { return timeLabel_; }
  std::shared_ptr<UILabel> replyLabel() const { return replyLabel_; }
  std::shared_ptr<UIView> commentView() const { return commentView_; }
  std::shared_ptr<UILabel> commentLabel() const { return commentLabel_; }
  std::weak_ptr<VLReceiveCommentCellDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VLReceiveCommentCellDelegate> delegate) { delegate_ = std::move(delegate); }

  // UIView:
  QString className() const override { return QStringLiteral("VLReceiveCommentCell"); }

private:
  void initView();
  void setRowHeight(double height);

  std::shared_ptr<TaviImageView> replyerImageView_;
  std::shared_ptr<UILabel> replyerNameLabel_;
  std::shared_ptr<UILabel> timeLabel_;
  std::shared_ptr<UILabel> replyLabel_;
  std::shared_ptr<UIView> commentView_;
  std::shared_ptr<UILabel> commentLabel_;
  std::weak_ptr<VLReceiveCommentCellDelegate> delegate_;
};

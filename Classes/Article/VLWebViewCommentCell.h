#pragma once
// One comment row of an article page: the author's round avatar, name and time, the copyable comment text, and at
// the right the reply count and the praise button with its count. Filling sizes the row to its text (at least
// the avatar's bottom + 20). A praise tap goes to the delegate with the button, whose indexPath names the row.
// The avatar of the signed-in reader's own comments (same sender id) is the session's picture.

#include "VLWebViewCommentCellDelegate.h"

#include "UIKit/NSIndexPath.h"
#include "UIKit/UITableViewCell.h"

#include <memory>

class UICopyLable;
class UIImageView;
class UILabel;
class VLCommentModel;
class VLThumpButton;

class VLWebViewCommentCell : public UITableViewCell {
public:
  static constexpr CGFloat kBuiltHeight = 107;

  VLWebViewCommentCell(UITableViewCellStyle style, const QString& reuseIdentifier);

  std::weak_ptr<VLWebViewCommentCellDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VLWebViewCommentCellDelegate> delegate) { delegate_ = std::move(delegate); }

  std::shared_ptr<VLThumpButton> thumbUp() const { return thumbUp_; }
  std::shared_ptr<UICopyLable> commentLabel() const { return commentLabel_; }
  std::shared_ptr<UIImageView> userHeadImageView() const { return userHeadImageView_; }
  std::shared_ptr<UILabel> userNameLable() const { return userNameLable_; }
  std::shared_ptr<UILabel> timeLable() const { return timeLable_; }
  std::shared_ptr<VLThumpButton> replyButton() const { return replyButton_; }
  std::shared_ptr<UIImageView> thumpImageView() const { return thumpImageView_; }
  std::shared_ptr<UIImageView> replyImageView() const { return replyImageView_; }

  void setCommentCellWithModel(const VLCommentModel& model, const NSIndexPath& withIndexPath);
  void setViewWithCommentModel(const VLCommentModel& model);
  void thumUpDiscuss(VLThumpButton& sender);

  // Whether a comment is the signed-in reader's own: its sender id is the session's user id.
  static bool isOwnComment(const VLCommentModel& model);
  // The session's picture for the reader's own rows, else the picture at `address`, else "未登录".
  static void showAvatar(UIImageView& avatar, bool own, const QString& address);
  // Height of a comment or reply row for its percent-escaped text: the decoded text measured in the system font
  // 14 at the screen width − 100, plus 80, and at least 90.
  static CGFloat rowHeight(const QString& escapedText);
  // The parts a reply row shares with a comment row: the copyable text label of that font size, and the round
  // avatar with the name and time labels under it.
  static std::shared_ptr<UICopyLable> makeTextLabel(UITableViewCell* cell, CGFloat fontSize);
  static void buildAuthorViews(std::shared_ptr<UIImageView>& avatar, std::shared_ptr<UILabel>& name,
                               std::shared_ptr<UILabel>& time);

  QString className() const override { return QStringLiteral("VLWebViewCommentCell"); }

private:
  void buildControls();
  void fillText(const VLCommentModel& model);
  void fillAvatar(const VLCommentModel& model);
  void fillCounts(const VLCommentModel& model);

  std::weak_ptr<VLWebViewCommentCellDelegate> delegate_;
  std::shared_ptr<VLThumpButton> thumbUp_;
  std::shared_ptr<UICopyLable> commentLabel_;
  std::shared_ptr<UIImageView> userHeadImageView_;
  std::shared_ptr<UILabel> userNameLable_;
  std::shared_ptr<UILabel> timeLable_;
  std::shared_ptr<VLThumpButton> replyButton_;
  std::shared_ptr<UIImageView> thumpImageView_;
  std::shared_ptr<UIImageView> replyImageView_;
  std::shared_ptr<UIView> separatorView_;
};

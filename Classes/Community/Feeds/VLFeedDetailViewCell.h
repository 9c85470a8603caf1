#pragma once
// One comment of the post detail: the commenter's portrait, the name line (for a reply "%@ 回复 %@" with the
// first "回复" in RGB(245, 184, 0); "匿名用户" for a missing name), the text with 5-point line spacing, the
// relative time, and on the time's line the like control (left of the reply button, where it shows) and the
// reply button. Filling sets the row's own height: the text's bottom + 41. A tap on the row, the like control
// and the reply button go to the delegate with the row index given at the fill.

#include "TaviImageView.h"
#include "VLFeedDetailViewCellDelegate.h"

#include "Kits/CommunityComment.h"
#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITableViewCell.h"

class VLFeedDetailViewCell : public UITableViewCell {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("feedDetailCell");

  explicit VLFeedDetailViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                const QString& reuseIdentifier = kReuseIdentifier);
  VLFeedDetailViewCell(const VLFeedDetailViewCell&) = delete;
  VLFeedDetailViewCell& operator=(const VLFeedDetailViewCell&) = delete;

  void setCellWithComment(const CommunityCommentRef& comment, qint64 tag);
  // The name line of a comment, before colouring.
  static QString nameLine(const CommunityComment& comment);

  std::shared_ptr<TaviImageView> userImageView() const { return userImageView_; }
  std::shared_ptr<UILabel> name() const { return name_; }
  std::shared_ptr<UILabel> time() const { return time_; }
  std::shared_ptr<UILabel> feedText() const { return feedText_; }
  CommunityCommentRef comment() const { return comment_; }
  std::shared_ptr<UIButton> commentButton() const { return commentButton_; }
  std::shared_ptr<UIImageView> commengtImageView() const { return commengtImageView_; }
  std::shared_ptr<UIView> lineView() const { return lineView_; }
  std::weak_ptr<VLFeedDetailViewCellDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VLFeedDetailViewCellDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<UIButton> likeButton() const { return likeButton_; }
  std::shared_ptr<UIImageView> likeImageView() const { return likeImageView_; }
  std::shared_ptr<UILabel> likeLabel() const { return likeLabel_; }
  qint64 cellTag() const { return cellTag_; }

  // UIView:
  QString className() const override { return QStringLiteral("VLFeedDetailViewCell"); }

private:
  void initView();
  void connectActions();
  void placeButtons(double timeTop);

  std::shared_ptr<TaviImageView> userImageView_;
  std::shared_ptr<UILabel> name_ = std::make_shared<UILabel>();
  std::shared_ptr<UILabel> time_ = std::make_shared<UILabel>();
  std::shared_ptr<UILabel> feedText_ = std::make_shared<UILabel>();
  CommunityCommentRef comment_;
  std::shared_ptr<UIButton> commentButton_ = std::make_shared<UIButton>();
  std::shared_ptr<UIImageView> commengtImageView_ = std::make_shared<UIImageView>();
  std::shared_ptr<UIView> lineView_ = std::make_shared<UIView>();
  std::weak_ptr<VLFeedDetailViewCellDelegate> delegate_;
  std::shared_ptr<UIButton> likeButton_ = std::make_shared<UIButton>();
  std::shared_ptr<UIImageView> likeImageView_ = std::make_shared<UIImageView>();
  std::shared_ptr<UILabel> likeLabel_ = std::make_shared<UILabel>();
  qint64 cellTag_ = 0;
};

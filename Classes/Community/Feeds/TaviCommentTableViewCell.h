#pragma once
// A comment row of the layer's post detail ("CommentTableViewCell"): the commenter's round portrait, name, time,
// the comment text drawn from a layout measured ahead (its @user and link runs tappable), a like button and the
// like count. Taps go to the click-action delegate (the operations it answers) and then to the owner's blocks:
// the portrait and an @user run report a user, a link its text, the like button the comment, any other tap on
// the row the comment (clickOnComment, then clickOnCommentContent). A row filled with no comment shows the
// placeholder portrait, no time, the not-liked picture and "0"; name and text keep what they showed.

#include "TaviClickActionDelegate.h"
#include "TaviImageView.h"
#include "TaviMutiStyleTextView.h"

#include "Kits/CommunityComment.h"
#include "UIKit/UITableViewCell.h"

#include <functional>

class UIButton;
class UILabel;

class TaviCommentTableViewCell : public UITableViewCell {
public:
  using CommentBlock = std::function<void(const CommunityCommentRef& comment)>;

  static inline const QString kReuseIdentifier = QStringLiteral("CommentTableViewCell");
  static constexpr double kTextLeft = 57;
  static constexpr double kTextRightInset = 15;

  explicit TaviCommentTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                    const QString& reuseIdentifier = kReuseIdentifier);

  void reloadWithComment(const CommunityCommentRef& comment, const std::shared_ptr<TaviMutiStyleTextView>& layout);

  // A user run or the portrait: the given user, or the commenter when there is none.
  void tapOnUser(const CommunityUserRef& user);
  void tapOnUrlString(const QString& url);
  void tapOnCommentContent();
  void onClickLikeButton();

  CommunityCommentRef comment() const { return comment_; }
  const std::shared_ptr<TaviImageView>& portrait() const { return portrait_; }
  const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<UILabel>& timeLabel() const { return timeLabel_; }
  const std::shared_ptr<TaviMutiStyleTextView>& commentTextView() const { return commentTextView_; }
  const std::shared_ptr<UIButton>& likeButton() const { return likeButton_; }
  const std::shared_ptr<UILabel>& likeCountLabel() const { return likeCountLabel_; }
  void setClickOnUserportrait(CommentBlock block) { clickOnUserportrait_ = std::move(block); }
  void setClickOnCommentContent(CommentBlock block) { clickOnCommentContent_ = std::move(block); }
  std::weak_ptr<TaviClickActionDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<TaviClickActionDelegate> delegate) { delegate_ = std::move(delegate); }

  // UIView: the text, like button and count follow the row's width.
  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("TaviCommentTableViewCell"); }

private:
  void buildInterface();
  void awakeFromNib();
  void showText(const std::shared_ptr<TaviMutiStyleTextView>& layout);
  void tapOnRun(const std::shared_ptr<TaviMutiTextRun>& run);
  // The delegate when it answers the operation.
  std::shared_ptr<TaviClickActionDelegate> delegateFor(TaviClickAction action) const;

  CommunityCommentRef comment_;
  std::shared_ptr<TaviImageView> portrait_;
  std::shared_ptr<UILabel> nameLabel_;
  std::shared_ptr<UILabel> timeLabel_;
  std::shared_ptr<TaviMutiStyleTextView> commentTextView_;
  std::shared_ptr<UIButton> likeButton_;
  std::shared_ptr<UILabel> likeCountLabel_;
  CommentBlock clickOnUserportrait_;
  CommentBlock clickOnCommentContent_;
  std::weak_ptr<TaviClickActionDelegate> delegate_;
};

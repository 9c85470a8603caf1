#pragma once
// The row of one comment notice: the shared header and quote (TaviSysNoticeCell) with the comment text between
// them at (50, 40, column − delta, its height), and, while the delta is above 0, the 16 x 16 reply button
// "tv_replyme" 4 points right of the text. The reply button reports the comment with its post; in the comment
// text a mention reports the replied user and a link its text.

#include "TaviCommentModle.h"
#include "TaviSysNoticeCell.h"

#include "UIKit/UIButton.h"

class TaviSysCommentCell : public TaviSysNoticeCell {
public:
  static constexpr double kReplyButtonSide = 16;
  static constexpr double kReplyButtonGap = 4;

  explicit TaviSysCommentCell(const QString& reuseIdentifier = QStringLiteral("cellId"));

  void reloadCellWithLikeModel(const std::shared_ptr<TaviCommentModle>& model);
  void didClickOnReplyButton();

  CommunityCommentRef comment() const { return comment_; }

  // UIView:
  QString className() const override { return QStringLiteral("TaviSysCommentCell"); }

protected:
  bool quoteReportsLinks() const override { return false; }

private:
  void clickInComment(const std::shared_ptr<TaviMutiTextRun>& run);

  std::shared_ptr<UIButton> replyButton_ = std::make_shared<UIButton>();
  std::shared_ptr<TaviMutiStyleTextView> commentTextView_ = std::make_shared<TaviMutiStyleTextView>();
  CommunityCommentRef comment_;
};

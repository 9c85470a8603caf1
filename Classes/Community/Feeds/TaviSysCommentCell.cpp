/*
 * Fills a comment row from a prepared TaviCommentModle and turns taps on the comment text or the
 * reply button into delegate reports. The constructor wires the handlers once. Each reload stores
 * the comment and places the views around it, and the handlers read that stored comment when a tap
 * comes.
 */
#include "TaviSysCommentCell.h"

#include "TaviBundleImage.h"
#include "TaviMutiTextRunClickUser.h"
#include "TaviMutiTextRunURL.h"
#include "TaviNoticeQuote.h"

#include "Foundation/WeakSelf.h"

TaviSysCommentCell::TaviSysCommentCell(const QString& reuseIdentifier) : TaviSysNoticeCell(reuseIdentifier) {
  replyButton_->setBackgroundImage(taviBundleImage(QStringLiteral("tv_replyme")), UIControlState::Normal);
  replyButton_->addTarget([this](UIControl&) { didClickOnReplyButton(); }, UIControlEvents::TouchUpInside);
  commentTextView_->setBackgroundColor(Qt::transparent);
  commentTextView_->setClickOnlinkText([this](TaviMutiStyleTextView&, const std::shared_ptr<TaviMutiTextRun>& run) {
    clickInComment(run);
  });
  contentView()->addSubview(commentTextView_);
  contentView()->addSubview(replyButton_);
}

void TaviSysCommentCell::reloadCellWithLikeModel(const std::shared_ptr<TaviCommentModle>& model) {
  if (!model || !model->comment()) return;
  comment_ = model->comment();
  showNotice(comment_->creator, comment_->feed);
  const double x = model->subViewsOriginX();
  // With a delta of 20 the text gives up exactly the 4-point gap and the 16-point button, so the
  // button ends at the column's right edge.
  const double textWidth = model->subViewWidth() - model->commentTextViewDelta();
  const double commentHeight = model->commentHeight();
  commentTextView_->setFrame(CGRect(x, TaviNoticeQuote::kHeaderHeight, textWidth, commentHeight));
  commentTextView_->setRunType(TaviCommentModle::kCommentRunType);
  commentTextView_->setMutiStyleTextViewProperty(model->commentTextView());
  replyButton_->setFrame(CGRect(x + textWidth + kReplyButtonGap, TaviNoticeQuote::kHeaderHeight, kReplyButtonSide,
                                kReplyButtonSide));
  replyButton_->setHidden(model->commentTextViewDelta() <= 0);
  // The quote starts where the comment text ends: a text 30 high moves it 30 below the header.
  layOutHeaderAndQuote(model->nameString(), model->timeString(), model->subViewWidth(),
                       TaviNoticeQuote::kHeaderHeight + commentHeight, model->feedStyleView());
}

void TaviSysCommentCell::didClickOnReplyButton() {
  if (!comment_) return;
  auto self = sharedSelf(this);
  // A local copy, so a reload of this row during the delegate call cannot swap the comment being
  // reported.
  const CommunityCommentRef comment = comment_;
  report(TaviClickAction::ClickOnComment,
         [&](TaviClickActionDelegate& target) { target.customObjClickOnComment(*self, comment, comment->feed); });
}

void TaviSysCommentCell::clickInComment(const std::shared_ptr<TaviMutiTextRun>& run) {
  if (!comment_) return;
  // A run that is neither a mention nor a link matches no cast and reports nothing.
  if (dynamic_cast<TaviMutiTextRunClickUser*>(run.get())) return turnToUserCenterWithUser(comment_->replyUser);
  if (dynamic_cast<TaviMutiTextRunURL*>(run.get())) turnToWebViewWithUrlString(run->text());
}

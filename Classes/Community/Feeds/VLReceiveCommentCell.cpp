/*
 * Lays out a received comment as a column whose lower parts hang on the height of those above.
 * initView builds the views once with provisional heights, and setReceiveCommentCell refills them
 * from top to bottom, ending with the row's own height. A table can therefore read the frame after
 * a fill. Taps leave through a weak delegate, which gets the row's tag and not the comment.
 */
#include "VLReceiveCommentCell.h"

#include "VLMessageRowLayout.h"

#include "Other/TaviRelativeTimeString.h"
#include "Other/VLFontScale.h"
#include "Other/VLLabelSizeHeight.h"
#include "Other/VLPalette.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITapGestureRecognizer.h"

VLReceiveCommentCell::VLReceiveCommentCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
  initView();
  setBackgroundColor(Qt::white);
}

void VLReceiveCommentCell::initView() {
  const double width = UIScreen::mainScreen().bounds().width();
  setRowHeight(80);
  replyerImageView_ = VLMessageRowLayout::makePortrait();
  replyerNameLabel_ = VLMessageRowLayout::makeNameLabel();
  timeLabel_ = VLMessageRowLayout::makeTimeLabel(*replyerNameLabel_);
  const CGRect portrait = replyerImageView_->frame();
  replyLabel_ =
      std::make_shared<UILabel>(CGRect(portrait.left(), portrait.bottom() + 10, width - 2 * portrait.left(), 20));
  replyLabel_->setTextColor(VLPalette::kSecondaryText);
  replyLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kBody));
  // No line limit, so fittedHeight measures the whole comment, while the quote label stops at two
  // lines.
  replyLabel_->setNumberOfLines(0);
  commentView_ = VLMessageRowLayout::makeQuoteBox(replyLabel_->frame().bottom() + 10);
  commentLabel_ = VLMessageRowLayout::makeQuoteLabel(*commentView_);
  commentLabel_->setFont(replyLabel_->font());
  commentView_->addSubview(commentLabel_);
  for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{replyerImageView_, replyerNameLabel_,
                                                                         timeLabel_, replyLabel_, commentView_})
    contentView()->addSubview(view);
  // The row's own view: the tap cannot outlive the row.
  contentView()->addGestureRecognizer(
      std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { tapOnCell(); }));
  // With the starting sizes the portrait ends at 45, the text spans 55 to 75 and the box 85 to
  // 125, so an unfilled row is 135 high.
  setRowHeight(commentView_->frame().bottom() + 10);
}

void VLReceiveCommentCell::setRowHeight(double height) {
  // The content view gets the same size as the row, so the tap area grows and shrinks with it.
  setFrame(CGRect(0, 0, UIScreen::mainScreen().bounds().width(), height));
  contentView()->setFrame(frame());
}

void VLReceiveCommentCell::setReceiveCommentCell(const CommunityCommentRef& comment) {
  const CommunityUserRef creator = comment ? comment->creator : nullptr;
  VLMessageRowLayout::fillUser(*replyerImageView_, creator);
  replyerNameLabel_->setText(VLMessageRowLayout::nameOf(creator));
  timeLabel_->setText(comment ? TaviRelativeTimeString(comment->create_time) : QString());
  replyLabel_->setAttributedText(
      VLLabelSizeHeight::lineSpacing(comment ? comment->content : QString(), VLMessageRowLayout::kLineSpacing));
  const CGRect text = replyLabel_->frame();
  // The label must have its new height before fillQuote, since the box is placed 10 points below
  // its bottom edge. The width stays, as the height was measured for it.
  replyLabel_->setFrame(CGRect(text.left(), text.top(), text.width(), VLMessageRowLayout::fittedHeight(*replyLabel_)));
  VLMessageRowLayout::fillQuote(*commentView_, *commentLabel_, comment ? comment->feed : nullptr,
                                replyLabel_->frame().bottom() + 10);
  // For a text of 40 and a quote of 30, the text ends at 95, the box spans 105 to 155 and the row
  // becomes 165 high.
  setRowHeight(commentView_->frame().bottom() + 10);
}

void VLReceiveCommentCell::tapOnCell() {
  // Whoever fills the row must keep its tag current, as the tag is all the delegate has to find
  // the comment. Once the delegate is gone, a tap does nothing.
  if (auto delegate = delegate_.lock()) delegate->howToHandleCell(tag());
}

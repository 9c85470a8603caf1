/*
 * Shows one comment as a table row and turns taps on it into reports. The constructor builds the
 * views, reloadWithComment fills them for each comment, and layoutSubviews refits what depends on
 * the width. Taps on the portrait, the text's runs, the like button or the rest of the row end in
 * the tapOn methods or onClickLikeButton, which act on the stored comment_. Delegate calls go
 * through delegateFor; the user and content taps also call a block.
 */
#include "TaviCommentTableViewCell.h"

#include "TaviBundleImage.h"
#include "TaviLayerFont.h"
#include "TaviMutiTextRunClickUser.h"
#include "TaviMutiTextRunURL.h"

#include "Foundation/WeakSelf.h"
#include "Other/TaviRelativeTimeString.h"
#include "Other/TaviTools.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITapGestureRecognizer.h"

namespace {

const CGRect kPortraitFrame(15, 11, 35, 35);
constexpr double kNameTop = 10;
constexpr double kNameHeight = 18;
constexpr double kTimeHeight = 14;
constexpr double kLabelRightInset = 75;
constexpr double kTextGap = 5;
constexpr double kLikeSide = 20;
constexpr double kLikeRightInset = 65;
constexpr double kCountWidth = 40;
constexpr double kCountRightInset = 45;

std::shared_ptr<UILabel> makeLabel(const CGRect& frame, double fontSize, const QColor& color) {
  auto label = std::make_shared<UILabel>(frame);
  label->setFont(taviLayerFont(fontSize));
  label->setTextColor(color);
  return label;
}

}  // namespace

TaviCommentTableViewCell::TaviCommentTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
  // The order matters: awakeFromNib restyles the time label and text view that buildInterface
  // makes.
  buildInterface();
  awakeFromNib();
}

// What the row's interface file holds: name, time, text, like button and count.
void TaviCommentTableViewCell::buildInterface() {
  const double width = contentView()->bounds().width();
  const double labelWidth = width - kTextLeft - kLabelRightInset;
  nameLabel_ = makeLabel(CGRect(kTextLeft, kNameTop, labelWidth, kNameHeight), VLFontScale::kBody, VLPalette::kText);
  timeLabel_ =
      makeLabel(CGRect(kTextLeft, kNameTop + kNameHeight, labelWidth, kTimeHeight), VLFontScale::kFine, Qt::black);
  // The top comes to 10 + 18 + 14 + 5 = 47. The height starts at 0 and is set by showText.
  commentTextView_ = std::make_shared<TaviMutiStyleTextView>(CGRect(
      kTextLeft, nameLabel_->frame().y() + kNameHeight + kTimeHeight + kTextGap, width - kTextLeft - kTextRightInset, 0));
  commentTextView_->setFont(taviLayerFont(VLFontScale::kCallout));
  likeButton_ = UIButton::buttonWithType(UIButtonType::Custom);
  likeButton_->setFrame(CGRect(width - kLikeRightInset, kNameTop, kLikeSide, kLikeSide));
  // Built in the constructor, before the row has an owner: a weak handle would be empty. The button is the row's.
  likeButton_->addTarget(
      this, [this](UIControl&) { onClickLikeButton(); }, UIControlEvents::TouchUpInside);
  likeCountLabel_ = makeLabel(CGRect(width - kCountRightInset, kNameTop, kCountWidth, kLikeSide), VLFontScale::kCaption,
                              VLPalette::kTertiaryText);
  for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{nameLabel_, timeLabel_, commentTextView_,
                                                                         likeButton_, likeCountLabel_})
    contentView()->addSubview(view);
}

void TaviCommentTableViewCell::awakeFromNib() {
  portrait_ = TaviImageView::imageViewWithFrame(kPortraitFrame);
  portrait_->setUserInteractionEnabled(true);
  portrait_->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) {
    // Null stands for the comment's creator, looked up at tap time, so the recognizer set once
    // here serves whichever comment the row later shows.
    tapOnUser(nullptr);
  }));
  contentView()->addSubview(portrait_);
  contentView()->addGestureRecognizer(
      std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { tapOnCommentContent(); }));
  timeLabel_->setTextColor(VLPalette::kSecondaryText);
  commentTextView_->setBackgroundColor(UIColor::clearColor());
  setBackgroundColor(Qt::white);
}

void TaviCommentTableViewCell::reloadWithComment(const CommunityCommentRef& comment,
                                                 const std::shared_ptr<TaviMutiStyleTextView>& layout) {
  comment_ = comment;
  const CommunityUserRef creator = comment ? comment->creator : nullptr;
  // Without a comment or creator the URL is empty and the placeholder is the one for gender 0.
  portrait_->setImageURL(creator ? creator->iconUrlStrWithType(0) : QString(),
                         TaviImageView::placeHolderImageGender(creator ? creator->gender : 0));
  // Half of 35 gives a radius of 17.5, which makes the square portrait a circle; clipping holds
  // the picture to it.
  portrait_->layer().setCornerRadius(portrait_->frame().width() / 2);
  portrait_->setClipsToBounds(true);
  if (creator && !creator->name.isEmpty()) nameLabel_->setText(creator->name);
  timeLabel_->setText(comment ? TaviRelativeTimeString(comment->create_time) : QString());
  const bool liked = comment && comment->liked;
  likeButton_->setImage(taviBundleImage(liked ? QStringLiteral("tv_like+") : QStringLiteral("tv_like")),
                        UIControlState::Normal);
  const double labelWidth = contentView()->bounds().width() - kTextLeft - kLabelRightInset;
  for (const auto& label : {nameLabel_, timeLabel_}) {
    label->setFrame(CGRect(label->frame().x(), label->frame().y(), labelWidth, label->frame().height()));
    label->setBackgroundColor(UIColor::clearColor());
  }
  likeCountLabel_->setText(QString::number(comment ? comment->likeCount : 0));
  if (comment && !comment->content.isEmpty()) showText(layout);
  setNeedsDisplay();
}

void TaviCommentTableViewCell::showText(const std::shared_ptr<TaviMutiStyleTextView>& layout) {
  commentTextView_->setMutiStyleTextViewProperty(layout);
  commentTextView_->setRunType(2);
  const CGRect old = commentTextView_->frame();
  const double height = (layout ? layout->totalHeight() : 0) - old.y() / 2;
  commentTextView_->setFrame(CGRect(old.x(), timeLabel_->frame().bottom() + kTextGap, old.width(), height));
  // Unlike in the constructor, the row has an owner by now, so a weak handle works, and the
  // closure held by the row's own view does not keep the row alive.
  commentTextView_->setClickOnlinkText(
      [weak = weakSelf(this)](TaviMutiStyleTextView&, const std::shared_ptr<TaviMutiTextRun>& run) {
        if (auto self = weak.lock()) self->tapOnRun(run);
      });
}

// A user run means the replied-to user, the one mention a comment text carries. Plain text, and a
// null run too, counts as a tap on the content.
void TaviCommentTableViewCell::tapOnRun(const std::shared_ptr<TaviMutiTextRun>& run) {
  if (std::dynamic_pointer_cast<TaviMutiTextRunClickUser>(run)) {
    tapOnUser(comment_ ? comment_->replyUser : nullptr);
  } else if (std::dynamic_pointer_cast<TaviMutiTextRunURL>(run)) {
    tapOnUrlString(run->text());
  } else {
    tapOnCommentContent();
  }
}

// Returning a shared_ptr keeps the delegate alive through the call. Null covers both a delegate
// that is gone and one that does not answer the action.
std::shared_ptr<TaviClickActionDelegate> TaviCommentTableViewCell::delegateFor(TaviClickAction action) const {
  auto delegate = delegate_.lock();
  return delegate && delegate->answers(action) ? delegate : nullptr;
}

// A null user falls back to the creator, and the delegate gets null when there is no creator
// either. The block gets the comment, not the chosen user.
void TaviCommentTableViewCell::tapOnUser(const CommunityUserRef& user) {
  const CommunityUserRef shown = user ? user : (comment_ ? comment_->creator : nullptr);
  if (auto delegate = delegateFor(TaviClickAction::ClickOnUser)) delegate->customObjClickOnUser(*this, shown);
  if (clickOnUserportrait_) clickOnUserportrait_(comment_);
}

void TaviCommentTableViewCell::tapOnUrlString(const QString& url) {
  if (auto delegate = delegateFor(TaviClickAction::ClickOnURL)) delegate->customObjClickOnURL(*this, url);
}

void TaviCommentTableViewCell::tapOnCommentContent() {
  // The row holds no feed to pass, so a delegate must be ready for a null one.
  if (auto delegate = delegateFor(TaviClickAction::ClickOnComment))
    delegate->customObjClickOnComment(*this, comment_, nullptr);
  if (clickOnCommentContent_) clickOnCommentContent_(comment_);
}

// Only reports the tap: the icon and count stay as they are until reloadWithComment runs with the
// changed comment.
void TaviCommentTableViewCell::onClickLikeButton() {
  if (auto delegate = delegateFor(TaviClickAction::ClickOnLikeComment))
    delegate->customObjClickOnLikeComment(*this, comment_);
}

// Keeps the text's top and height from showText and refits only its width. At a width of 320 the
// like button spans 255 to 275 and the count 275 to 315. The name and time labels get their width
// in reloadWithComment instead.
void TaviCommentTableViewCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  const double width = contentView()->bounds().width();
  const CGRect text = commentTextView_->frame();
  commentTextView_->setFrame(CGRect(text.x(), text.y(), width - kTextLeft - kTextRightInset, text.height()));
  likeButton_->setFrame(CGRect(width - kLikeRightInset, kNameTop, kLikeSide, kLikeSide));
  likeCountLabel_->setFrame(CGRect(width - kCountRightInset, kNameTop, kCountWidth, kLikeSide));
}

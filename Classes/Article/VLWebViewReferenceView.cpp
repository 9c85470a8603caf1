/*
 * The constructor stacks heading, category card, related-article area and comment line, each
 * placed from the one above, so the card's height, which depends on the width, moves all below it.
 * These are starting positions: the getters let the page rearrange and fill the parts. A tap on
 * the card travels through its gesture recognizer to touchTypeThree and on to the delegate, while
 * the subscribe button has no action attached here.
 */
#include "VLWebViewReferenceView.h"

#include "UIKit/CALayer.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITapGestureRecognizer.h"
#include "Other/VLPalette.h"
#include "Other/VLFontScale.h"

namespace {

const QColor kReferenceGrey = VLPalette::kPlaceholder;
const QColor kReferenceYellow = VLPalette::kAccent;
const QColor kReferenceBackground = VLPalette::kBackground;

}  // namespace

VLWebViewReferenceView::VLWebViewReferenceView(const CGRect& frame) : UIView(frame) {
  const CGFloat w = frame.width();
  setBackgroundColor(kReferenceBackground);
  recommendLabel_ = std::make_shared<UILabel>(CGRect(0, 0, 200, 20));
  recommendLabel_->setText(QStringLiteral("相关推荐"));
  recommendLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kCaption));
  recommendLabel_->setTextColor(kReferenceGrey);
  recommendLabel_->setTextAlignment(NSTextAlignment::Left);
  addSubview(recommendLabel_);
  // Must come before the related-article area, whose top is read from the card's frame.
  buildCard(w);

  // With w = 355 the card ends at about 179.8, so this area spans about 189.8 to 429.8 and the
  // comment line starts at about 439.8.
  recommendView_ = std::make_shared<UIView>(CGRect(0, typeThreeView_->frame().bottom() + 10, w, 240));
  recommendView_->setBackgroundColor(kReferenceBackground);
  addSubview(recommendView_);

  commentCountLabel_ = std::make_shared<UILabel>(CGRect(0, recommendView_->frame().bottom() + 10, w, 20));
  // Same wording as in showCommentCount, so the line reads properly before a count is known;
  // change both together.
  commentCountLabel_->setText(QStringLiteral("评论(%1)").arg(0));
  commentCountLabel_->setTextColor(kReferenceGrey);
  commentCountLabel_->setTextAlignment(NSTextAlignment::Left);
  addSubview(commentCountLabel_);
}

void VLWebViewReferenceView::buildCard(CGFloat w) {
  // The height follows the width at a fixed ratio: 355 wide gives about 149.8.
  typeThreeView_ = std::make_shared<UIImageView>(CGRect(0, 30, w, w / 2.37));
  typeThreeView_->setBackgroundColor(UIColor::whiteColor());
  typeThreeView_->layer().setBorderWidth(1);
  typeThreeView_->layer().setBorderColor(kReferenceGrey);
  typeThreeView_->layer().setCornerRadius(5);
  typeThreeView_->setContentMode(UIViewContentMode::ScaleAspectFill);
  // Needed for both the fill mode, whose picture may exceed the card, and the rounded corners.
  typeThreeView_->setClipsToBounds(true);
  // Image views ignore touches by default; without this neither the tap nor the button inside the
  // card would respond.
  typeThreeView_->setUserInteractionEnabled(true);
  typeThreeView_->addGestureRecognizer(
      std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { touchTypeThree(); }));
  addSubview(typeThreeView_);

  // Only the card's size is used, since its label and button are placed in the card's own
  // coordinates. Around the middle line the name runs from 35 to 5 above and the button from 2 to
  // 32 below.
  const CGRect card = typeThreeView_->frame();
  typeThreeLable_ = std::make_shared<UILabel>(CGRect(card.width() / 2 - 50, card.height() / 2 - 35, 100, 30));
  typeThreeLable_->setTextAlignment(NSTextAlignment::Center);
  typeThreeLable_->setFont(UIFont::systemFontOfSize(VLFontScale::kExtraLargeTitle));
  typeThreeLable_->setTextColor(UIColor::whiteColor());
  typeThreeView_->addSubview(typeThreeLable_);

  subscriptionButton_ = std::make_shared<UIButton>(CGRect(card.width() / 2 - 35, card.height() / 2 + 2, 70, 30));
  subscriptionButton_->setTitle(QStringLiteral("+订阅"), UIControlState::Normal);
  subscriptionButton_->setTitleColor(VLPalette::kText, UIControlState::Normal);
  subscriptionButton_->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kCallout));
  subscriptionButton_->setBackgroundColor(kReferenceYellow);
  subscriptionButton_->layer().setBorderWidth(1);
  subscriptionButton_->layer().setBorderColor(kReferenceYellow);
  subscriptionButton_->layer().setCornerRadius(5);
  subscriptionButton_->setAlpha(0.8);
  typeThreeView_->addSubview(subscriptionButton_);
}

// Without a living delegate the tap is dropped.
void VLWebViewReferenceView::touchTypeThree() {
  if (auto delegate = delegate_.lock()) delegate->touchTypeThree();
}

// Replaces only the text; the count isn't stored and is shown as given.
void VLWebViewReferenceView::showCommentCount(qint64 count) {
  commentCountLabel_->setText(QStringLiteral("评论(%1)").arg(count));
}

/*
 * Shows a text message as a label inside a coloured bubble, both built once and refilled for each
 * model. The label gets the bubble's size less the paddings that the layout added.
 */
#include "Kits/MessagingKitTextMessageCell.h"

MessagingKitTextMessageCell::MessagingKitTextMessageCell(const CGRect& frame) : MessagingKitMessageBaseCell(frame) {
  bubble_->layer().setCornerRadius(6);
  textLabel_->setFont(MessagingKitMessageLayout::textFont());
  // Zero lifts the line limit, so the text wraps over the height measured for it.
  textLabel_->setNumberOfLines(0);
  textLabel_->setTextColor(UIColor::colorWithRGB255(30, 30, 30));
  bubble_->addSubview(textLabel_);
  contentView()->addSubview(bubble_);
  attachContentGestures();
}

void MessagingKitTextMessageCell::setDataModel(const MessagingKitMessageModel& model,
                                               const MessagingKitMessageLayout& layout) {
  MessagingKitMessageBaseCell::setDataModel(model, layout);
  using L = MessagingKitMessageLayout;
  bubble_->setFrame(layout.bubble);
  // Set on each call, since a reused cell may last have shown the other side's message.
  bubble_->setBackgroundColor(model.isOwn() ? ownBubbleColor() : UIColor::whiteColor());
  textLabel_->setFrame(CGRectMake(L::kBubblePaddingX, L::kBubblePaddingY, layout.bubble.width() - 2 * L::kBubblePaddingX,
                                  layout.bubble.height() - 2 * L::kBubblePaddingY));
  // Only the label gets the shortened text; the stored model, which the delegate receives, keeps
  // all of it.
  textLabel_->setText(MessagingKitMessageLayout::shownText(model.message.text()));
}

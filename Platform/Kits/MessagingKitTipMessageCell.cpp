/*
 * Shows a message as one centred label that serves both as the tip and as the area for taps. The
 * base class hides the portrait, name and status when the layout is centred.
 */
#include "Kits/MessagingKitTipMessageCell.h"

MessagingKitTipMessageCell::MessagingKitTipMessageCell(const CGRect& frame) : MessagingKitMessageBaseCell(frame) {
  tipLabel_->setFont(MessagingKitMessageLayout::tipFont());
  tipLabel_->setTextColor(Qt::white);
  tipLabel_->setTextAlignment(NSTextAlignment::Center);
  tipLabel_->setNumberOfLines(0);
  tipLabel_->setBackgroundColor(UIColor::colorWithRGB255(190, 190, 190));
  tipLabel_->layer().setCornerRadius(4);
  // Clipping makes the grey background follow the rounded corners.
  tipLabel_->setClipsToBounds(true);
  contentView()->addSubview(tipLabel_);
  attachContentGestures();
}

void MessagingKitTipMessageCell::setDataModel(const MessagingKitMessageModel& model,
                                              const MessagingKitMessageLayout& layout) {
  MessagingKitMessageBaseCell::setDataModel(model, layout);
  tipLabel_->setFrame(layout.tip);
  // Shortened just as in the layout's measurement, so the text fits the frame.
  tipLabel_->setText(MessagingKitMessageLayout::shownText(MessagingKitMessageLayout::tipText(model)));
}

/*
 * Shows a fixed line of text beside a pin in a bubble. The constructor sets the text and picture
 * once, and setDataModel() adapts only the bubble's frame and colour and the placing of its
 * contents.
 */
#include "Kits/MessagingKitLocationShareMessageCell.h"

#include "Kits/MessagingKitStrings.h"
#include "Kits/MessagingKitTextMessageCell.h"

MessagingKitLocationShareMessageCell::MessagingKitLocationShareMessageCell(const CGRect& frame)
    : MessagingKitMessageBaseCell(frame) {
  bubble_->layer().setCornerRadius(6);
  pin_->setImage(UIImage::imageNamed(QStringLiteral("Imkit.bundle/location_share")));
  pin_->setContentMode(UIViewContentMode::ScaleAspectFit);
  label_->setFont(UIFont::systemFontOfSize(15));
  label_->setTextColor(UIColor::colorWithRGB255(30, 30, 30));
  label_->setText(MessagingKitStrings::text(QStringLiteral("LocationShareStart"), QStringLiteral("我发起了位置共享")));
  bubble_->addSubview(pin_);
  bubble_->addSubview(label_);
  contentView()->addSubview(bubble_);
  // Called here and not left to the base constructor, during which bubble_ does not exist yet and
  // contentArea() would not reach this class's override.
  attachContentGestures();
}

void MessagingKitLocationShareMessageCell::setDataModel(const MessagingKitMessageModel& model,
                                                        const MessagingKitMessageLayout& layout) {
  MessagingKitMessageBaseCell::setDataModel(model, layout);
  bubble_->setFrame(layout.bubble);
  // Set for both cases each time, so a reused cell does not keep the other side's colour.
  bubble_->setBackgroundColor(model.isOwn() ? MessagingKitTextMessageCell::ownBubbleColor() : UIColor::whiteColor());
  const CGFloat h = layout.bubble.height();
  pin_->setFrame(CGRectMake(12, (h - 28) / 2, 28, 28));
  // The pin ends at 40, so the text starts 8 after it and stops 8 short of the bubble's right
  // edge.
  label_->setFrame(CGRectMake(48, 0, layout.bubble.width() - 56, h));
}

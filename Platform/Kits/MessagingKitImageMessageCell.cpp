/*
 * Shows a picture that fills the bubble frame given by the layout, cropping what overflows; the
 * picture itself arrives separately through setThumbnail().
 */
#include "Kits/MessagingKitImageMessageCell.h"

MessagingKitImageMessageCell::MessagingKitImageMessageCell(const CGRect& frame) : MessagingKitMessageBaseCell(frame) {
  pictureView_->layer().setCornerRadius(6);
  pictureView_->setClipsToBounds(true);
  pictureView_->setContentMode(UIViewContentMode::ScaleAspectFill);
  pictureView_->setBackgroundColor(UIColor::colorWithRGB255(215, 215, 215));
  contentView()->addSubview(pictureView_);
  attachContentGestures();
}

void MessagingKitImageMessageCell::setThumbnail(const std::shared_ptr<UIImage>& image) {
  // A null image leaves the grey background showing.
  pictureView_->setImage(image);
}

void MessagingKitImageMessageCell::setDataModel(const MessagingKitMessageModel& model,
                                                const MessagingKitMessageLayout& layout) {
  MessagingKitMessageBaseCell::setDataModel(model, layout);
  // Only the frame changes here, so a reused cell also needs a setThumbnail() call for its new
  // message.
  pictureView_->setFrame(layout.bubble);
}

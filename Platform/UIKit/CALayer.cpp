#include "CALayer.h"

#include "UIView.h"

void CALayer::changed() {
  if (view_) view_->setNeedsDisplay();
}

void CALayer::setCornerRadius(double radius) {
  cornerRadius_ = radius;
  changed();
}
void CALayer::setBorderWidth(double width) {
  borderWidth_ = width;
  changed();
}
void CALayer::setBorderColor(const QColor& color) {
  borderColor_ = color;
  changed();
}
void CALayer::setShadowColor(const QColor& color) {
  shadowColor_ = color;
  changed();
}
void CALayer::setShadowOffset(const CGSize& offset) {
  shadowOffset_ = offset;
  changed();
}
void CALayer::setShadowRadius(double radius) {
  shadowRadius_ = radius;
  changed();
}
void CALayer::setShadowOpacity(double opacity) {
  shadowOpacity_ = opacity;
  changed();
}
bool CALayer::masksToBounds() const { return view_ && view_->clipsToBounds(); }
void CALayer::setMasksToBounds(bool masks) {
  if (view_) view_->setClipsToBounds(masks);
}
void CALayer::setMask(const std::shared_ptr<UIImage>& mask) {
  mask_ = mask;
  changed();
}
void CALayer::setContents(const std::shared_ptr<UIImage>& contents) {
  contents_ = contents;
  changed();
}
CGRect CALayer::frame() const { return view_ ? view_->frame() : CGRect(); }
CGRect CALayer::bounds() const { return view_ ? view_->bounds() : CGRect(); }
double CALayer::opacity() const { return view_ ? view_->alpha() : 1.0; }
void CALayer::setOpacity(double opacity) {
  if (view_) view_->setAlpha(opacity);
}

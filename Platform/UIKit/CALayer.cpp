/*
 * Stores a view's style and does the geometry that ties bounds, anchor point and position
 * together. Style setters keep their value here and have the view redrawn, while frame, position,
 * opacity and clipping live in the view and are only forwarded. A layer without a view keeps its
 * style, reports defaults for the forwarded properties and ignores attempts to set them.
 */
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

void CALayer::setAnchorPoint(const CGPoint& anchorPoint) {
  anchorPoint_ = anchorPoint;
  if (!view_) return;
  view_->setNeedsDisplay();
  // The frame moves with the anchor point although the position stays, so the superview has to
  // repaint the area around the view too.
  if (auto* superview = view_->superview()) superview->setNeedsDisplay();
}

CGPoint CALayer::position() const { return view_ ? view_->center() : CGPoint(); }
void CALayer::setPosition(const CGPoint& position) {
  if (view_) view_->setCenter(position);
}

QTransform CALayer::transformToSuperlayer(const CGRect& bounds, const CGPoint& position,
                                          const CGAffineTransform& transform) const {
  // The order matters: the anchor goes to the origin, the transform acts about it, and only then
  // is it moved to the position. With bounds of 100 by 40 at the origin, a middle anchor and
  // position (200, 100), the corner (0, 0) goes to (-50, -20) and then to (150, 80).
  QTransform t = QTransform::fromTranslate(-(bounds.x() + anchorPoint_.x() * bounds.width()),
                                           -(bounds.y() + anchorPoint_.y() * bounds.height()));
  if (!transform.isIdentity()) t *= transform;
  t *= QTransform::fromTranslate(position.x(), position.y());
  return t;
}

CGRect CALayer::frameInSuperlayer(const CGRect& bounds, const CGPoint& position,
                                  const CGAffineTransform& transform) const {
  // The bounds are taken relative to the anchor, where their own origin cancels out, so scrolled
  // bounds give the same frame.
  const QRectF local(-anchorPoint_.x() * bounds.width(), -anchorPoint_.y() * bounds.height(), bounds.width(),
                     bounds.height());
  if (transform.isIdentity()) return local.translated(position);
  return transform.mapRect(local).translated(position);
}

CGPoint CALayer::positionForFrame(const CGRect& frame) const {
  // Inverse of frameInSuperlayer() without a transform: the frame (150, 80, 100, 40) with a middle
  // anchor gives (200, 100).
  return {frame.x() + anchorPoint_.x() * frame.width(), frame.y() + anchorPoint_.y() * frame.height()};
}

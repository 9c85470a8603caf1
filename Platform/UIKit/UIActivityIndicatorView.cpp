/*
 * Turns a hidden, idle view into a fading wheel by redrawing it one step further at each tick. The
 * start, stop and window-change calls end in updateTicking, which compares what is wanted with the
 * pending task and schedules or drops it. A task serves for one step: tick advances phase_, asks
 * for a redraw and goes back through updateTicking for the next. drawRect reads only phase_,
 * color_ and the bounds, so it can run at any moment without moving the wheel.
 */
#include "UIKit/UIActivityIndicatorView.h"

#include "Foundation/WeakSelf.h"

#include <QtMath>

namespace {

constexpr int kSpokes = 12;
constexpr double kTickInterval = 1.0 / kSpokes;

QColor defaultColor(UIActivityIndicatorViewStyle style) {
  return style == UIActivityIndicatorViewStyle::Gray ? QColor(128, 128, 128) : QColor(Qt::white);
}

}  // namespace

UIActivityIndicatorView::UIActivityIndicatorView(UIActivityIndicatorViewStyle style)
    : UIView(CGRect(CGPoint(), sizeForStyle(style))), style_(style), color_(defaultColor(style)) {
  setHidden(true);
  setBackgroundColor(QColor());
}

// Style and colour keep their field defaults here, and the size comes from the caller, not from
// sizeForStyle.
UIActivityIndicatorView::UIActivityIndicatorView(const CGRect& frame) : UIView(frame) { setHidden(true); }

UIActivityIndicatorView::~UIActivityIndicatorView() {
  tickTask_.reset();
}

CGSize UIActivityIndicatorView::sizeForStyle(UIActivityIndicatorViewStyle style) {
  return style == UIActivityIndicatorViewStyle::WhiteLarge ? CGSize(37, 37) : CGSize(20, 20);
}

void UIActivityIndicatorView::setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle style) {
  style_ = style;
  color_ = defaultColor(style);
  setNeedsDisplay();
}

void UIActivityIndicatorView::setColor(const QColor& color) {
  color_ = color;
  setNeedsDisplay();
}

void UIActivityIndicatorView::setHidesWhenStopped(bool hides) {
  hidesWhenStopped_ = hides;
  // A turning wheel stays visible; the new choice then takes effect in stopAnimating.
  if (!animating_) setHidden(hides);
}

void UIActivityIndicatorView::startAnimating() {
  if (animating_) return;
  animating_ = true;
  setHidden(false);
  updateTicking();
}

void UIActivityIndicatorView::stopAnimating() {
  if (!animating_) return;
  animating_ = false;
  if (hidesWhenStopped_) setHidden(true);
  updateTicking();
}

void UIActivityIndicatorView::didMoveToWindow() { updateTicking(); }

void UIActivityIndicatorView::updateTicking() {
  const bool shouldTick = animating_ && window();
  if (shouldTick && !tickTask_.isActive()) {
    const auto weak = weakSelf(this);
    tickTask_ = RunLoop::main().schedule(kTickInterval, TimerModes::Common, [weak] {
      // The weak reference lets the view die while a tick is pending.
      if (auto self = weak.lock()) self->tick();
    });
  } else if (!shouldTick && tickTask_.isActive()) {
    tickTask_.reset();
  }
}

void UIActivityIndicatorView::tick() {
  // Cleared first, because updateTicking schedules only when no task is active.
  tickTask_.reset();
  phase_ = (phase_ + 1) % kSpokes;
  setNeedsDisplay();
  updateTicking();
}

void UIActivityIndicatorView::drawRect(QPainter& painter, const CGRect& rect) {
  const CGRect b = bounds();
  const double size = std::min(b.width(), b.height());
  if (size <= 0) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(b.center());
  const double outer = size / 2;
  const double inner = outer * 0.45;
  QPen pen(color_, std::max(1.5, size * 0.085), Qt::SolidLine, Qt::RoundCap);
  for (int i = 0; i < kSpokes; ++i) {
    // Spokes fade behind the leading one, which turns clockwise.
    const int age = (phase_ - i + kSpokes) % kSpokes;
    QColor c = color_;
    c.setAlphaF(float(c.alphaF() * (1.0 - 0.7 * age / (kSpokes - 1))));
    pen.setColor(c);
    painter.setPen(pen);
    // The -90 puts spoke 0 at the top; y grows downwards, so rising angles run clockwise.
    const double angle = qDegreesToRadians(i * 360.0 / kSpokes - 90);
    painter.drawLine(
        QPointF(std::cos(angle) * inner, std::sin(angle) * inner),
        QPointF(std::cos(angle) * (outer - pen.widthF() / 2), std::sin(angle) * (outer - pen.widthF() / 2)));
  }
  painter.restore();
}

/*
 * Shows a panel with an activity indicator or custom view above a label and details. showing_ is
 * the wanted state and the alpha fades towards it; show() and hide() both drop a pending delayed
 * hide, so the latest call wins. Changes of content or geometry ask for layout, where
 * layoutSubviews() measures the parts and stores panel_, labelRect_ and detailsRect_; drawRect()
 * paints from those.
 */
#include "UIKit/ProgressHUD.h"

#include "Foundation/WeakSelf.h"

#include "UIKit/ColourEmoji.h"
#include "UIKit/UIActivityIndicatorView.h"
#include "UIKit/UIViewAnimation.h"

#include <QRadialGradient>
#include <algorithm>

std::shared_ptr<ProgressHUD> ProgressHUD::showHUDAddedTo(const std::shared_ptr<UIView>& view, bool animated) {
  // Without a view the HUD is still made and returned, with an empty frame and no parent.
  auto hud = std::make_shared<ProgressHUD>(view ? view->bounds() : CGRect());
  if (view) view->addSubview(hud);
  hud->show(animated);
  return hud;
}

std::shared_ptr<ProgressHUD> ProgressHUD::HUDForView(const std::shared_ptr<UIView>& view) {
  if (!view) return nullptr;
  const auto& subviews = view->subviews();
  // Searched from the back of the list, so that of several HUDs the one added last is found. Only
  // direct subviews count.
  for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
    if (auto hud = std::dynamic_pointer_cast<ProgressHUD>(*it)) return hud;
  }
  return nullptr;
}

bool ProgressHUD::hideHUDForView(const std::shared_ptr<UIView>& view, bool animated) {
  auto hud = HUDForView(view);
  if (!hud) return false;
  // Set whatever the HUD's own setting was. It also reaches a HUD that is already fading out,
  // because done() reads it at the end of the fade; the true result means only that a HUD was
  // found.
  hud->setRemoveFromSuperViewOnHide(true);
  hud->hide(animated);
  return true;
}

ProgressHUD::ProgressHUD(const CGRect& frame) : UIView(frame) {
  setBackgroundColor(QColor());
  setOpaque(false);
  // Starts invisible; show() brings it up.
  setAlpha(0);
  updateIndicator();
}

void ProgressHUD::show(bool animated) {
  cancelDelayedHide();
  showing_ = true;
  setNeedsLayout();
  if (animated) {
    UIViewAnimation::animateWithDuration(kAnimationDuration, [this] { setAlpha(1); });
  } else {
    UIViewAnimation::performWithoutAnimation([this] { setAlpha(1); });
  }
}

void ProgressHUD::hide(bool animated) {
  cancelDelayedHide();
  // A second hide neither restarts the fade nor runs the completion again.
  if (!showing_) return;
  showing_ = false;
  if (!animated) {
    UIViewAnimation::performWithoutAnimation([this] { setAlpha(0); });
    // Without animation the removal and the completion run before hide() returns.
    done();
    return;
  }
  // The HUD may be released during the fade, so the end of the animation must not count on it.
  const auto weak = weakSelf(this);
  UIViewAnimation::animateWithDuration(
      kAnimationDuration, [this] { setAlpha(0); },
      [weak](bool) {
        if (auto self = weak.lock()) {
          // Shown again while fading out: stay.
          if (!self->showing_) self->done();
        }
      });
}

// A new delay replaces the pending one: a hide after 2 seconds followed at once by one after 5
// leaves only the second.
void ProgressHUD::hide(bool animated, double afterDelay) {
  cancelDelayedHide();
  const auto weak = weakSelf(this);
  hideTask_ = RunLoop::main().schedule(afterDelay, TimerModes::Default, [weak, animated] {
    if (auto self = weak.lock()) {
      self->hideTask_.reset();
      self->hide(animated);
    }
  });
}

void ProgressHUD::cancelDelayedHide() { hideTask_.reset(); }

void ProgressHUD::done() {
  // Leaving the superview can drop the last strong reference; this one keeps the HUD alive until
  // the completion has run.
  auto keep = weak_from_this().lock();
  if (removeFromSuperViewOnHide_) removeFromSuperview();
  // Runs a copy, so the completion may replace or clear completion_ while it is running.
  if (auto completion = completion_) completion();
}

void ProgressHUD::didMoveToSuperview() {
  // Covers the whole parent; on removal there is none, and the frame stays.
  if (superview()) setFrame(superview()->bounds());
}

void ProgressHUD::setMode(ProgressHUDMode mode) {
  mode_ = mode;
  updateIndicator();
}

void ProgressHUD::setLabelText(const QString& text) {
  labelText_ = text;
  setNeedsLayout();
  setNeedsDisplay();
}

void ProgressHUD::setDetailsLabelText(const QString& text) {
  detailsText_ = text;
  setNeedsLayout();
  setNeedsDisplay();
}

void ProgressHUD::setLabelFont(const UIFont& font) {
  labelFont_ = font;
  // Layout ends by asking for a redraw, so none is needed here.
  setNeedsLayout();
}

void ProgressHUD::setDetailsLabelFont(const UIFont& font) {
  detailsFont_ = font;
  setNeedsLayout();
}

void ProgressHUD::setLabelColor(const QColor& color) {
  labelColor_ = color;
  setNeedsDisplay();
}

void ProgressHUD::setCustomView(const std::shared_ptr<UIView>& view) {
  customView_ = view;
  updateIndicator();
}

void ProgressHUD::setXOffset(double offset) {
  xOffset_ = offset;
  setNeedsLayout();
}

void ProgressHUD::setYOffset(double offset) {
  yOffset_ = offset;
  setNeedsLayout();
}

void ProgressHUD::setMargin(double margin) {
  margin_ = margin;
  setNeedsLayout();
}

void ProgressHUD::setMinSize(const CGSize& size) {
  minSize_ = size;
  setNeedsLayout();
}

void ProgressHUD::setCornerRadius(double radius) {
  cornerRadius_ = radius;
  setNeedsDisplay();
}

void ProgressHUD::setColor(const QColor& color) {
  color_ = color;
  setNeedsDisplay();
}

void ProgressHUD::setOpacity(double opacity) {
  opacity_ = opacity;
  setNeedsDisplay();
}

void ProgressHUD::setDimBackground(bool dim) {
  dimBackground_ = dim;
  setNeedsDisplay();
}

QString ProgressHUD::accessibilityText() const {
  return detailsText_.isEmpty() ? labelText_ : labelText_ + QLatin1Char('\n') + detailsText_;
}

void ProgressHUD::updateIndicator() {
  // The indicator or custom view sits above the label; only one of them at a time.
  if (indicator_) indicator_->removeFromSuperview();
  indicator_.reset();
  // Walks a copy, since each removal changes the list of subviews. Anything else that was added to
  // the HUD goes too.
  for (const auto& subview : std::vector<std::shared_ptr<UIView>>(subviews())) subview->removeFromSuperview();
  if (mode_ == ProgressHUDMode::Indeterminate) {
    indicator_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::WhiteLarge);
    indicator_->startAnimating();
    addSubview(indicator_);
  } else if (mode_ == ProgressHUDMode::CustomView && customView_) {
    addSubview(customView_);
  }
  setNeedsLayout();
}

// Measures text rounded up to whole points. A single line is cut to maxWidth and later elided by
// drawRect(); otherwise the text wraps at maxWidth, in a height large enough not to limit it.
CGSize ProgressHUD::textSize(const QString& text, const UIFont& font, double maxWidth, bool singleLine) const {
  if (text.isEmpty()) return {0, 0};
  const auto metrics = font.metrics();
  if (singleLine) return {std::min(std::ceil(metrics.horizontalAdvance(text)), maxWidth), std::ceil(metrics.height())};
  const QRectF r = metrics.boundingRect(QRectF(0, 0, maxWidth, 1e6), Qt::TextWordWrap | Qt::AlignCenter, text);
  return {std::ceil(r.width()), std::ceil(r.height())};
}

void ProgressHUD::layoutSubviews() {
  const CGRect b = bounds();
  // Two margins inside the panel and two outside: with a margin of 20, a 320 wide HUD leaves 240
  // for text, so text alone widens the panel to 280 at most.
  const double maxWidth = std::max(0.0, b.width() - 4 * margin_);
  UIView* top = mode_ == ProgressHUDMode::Indeterminate ? indicator_.get()
                : mode_ == ProgressHUDMode::CustomView  ? customView_.get()
                                                        : nullptr;
  const CGSize topSize = top ? top->bounds().size() : CGSize(0, 0);
  const CGSize label = textSize(labelText_, labelFont_, maxWidth, true);
  const CGSize details = textSize(detailsText_, detailsFont_, maxWidth, false);

  double width = std::max({topSize.width(), label.width(), details.width()}) + 2 * margin_;
  double height = topSize.height() + label.height() + details.height() + 2 * margin_;
  // Padding counts only between parts that are present: label and details without an indicator
  // take it once.
  if (top && label.height() > 0) height += kPadding;
  if (details.height() > 0 && (top || label.height() > 0)) height += kPadding;
  width = std::max(width, minSize_.width());
  height = std::max(height, minSize_.height());

  const CGPoint center = b.center() + CGPoint(xOffset_, yOffset_);
  panel_ = CGRect(center.x() - width / 2, center.y() - height / 2, width, height);
  const double contentHeight = height - 2 * margin_;
  const double used = topSize.height() + label.height() + details.height() +
                      ((top && label.height() > 0) ? kPadding : 0) +
                      ((details.height() > 0 && (top || label.height() > 0)) ? kPadding : 0);
  // A minimum size can make the panel taller than its parts, and the surplus is split evenly. With
  // a margin of 20, parts of 57 and a height of 137, the surplus is 97 - 57 = 40, so they start 40
  // below the panel's top.
  double y = panel_.top() + margin_ + (contentHeight - used) / 2;
  if (top) {
    // Keeps the size the view came with and only moves it.
    top->setFrame(CGRect(center.x() - topSize.width() / 2, y, topSize.width(), topSize.height()));
    y += topSize.height() + (label.height() > 0 ? kPadding : 0);
  }
  labelRect_ = CGRect(center.x() - label.width() / 2, y, label.width(), label.height());
  // With an indicator and details but no label, nothing was added after the indicator, so the
  // single padding comes from here.
  y += label.height() + (details.height() > 0 && (top || label.height() > 0) ? kPadding : 0);
  detailsRect_ = CGRect(center.x() - details.width() / 2, y, details.width(), details.height());
  setNeedsDisplay();
}

// Runs a pending layout first, so the rectangle matches the latest texts and sizes.
CGRect ProgressHUD::panelRect() {
  layoutIfNeeded();
  return panel_;
}

void ProgressHUD::drawRect(QPainter& painter, const CGRect& rect) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  if (dimBackground_) {
    // Clear in the middle and three quarters black at half the longer side; the corners beyond
    // that keep the darkest shade.
    QRadialGradient gradient(bounds().center(), std::max(bounds().width(), bounds().height()) / 2);
    gradient.setColorAt(0, QColor(0, 0, 0, 0));
    gradient.setColorAt(1, QColor(0, 0, 0, 191));
    painter.fillRect(bounds(), gradient);
  }
  // A colour that has been set is used as it is, and opacity_ then has no effect.
  QColor panel = color_.isValid() ? color_ : QColor::fromRgbF(0, 0, 0, float(opacity_));
  painter.setPen(Qt::NoPen);
  painter.setBrush(panel);
  painter.drawRoundedRect(panel_, cornerRadius_, cornerRadius_);
  painter.setPen(labelColor_);
  if (!labelText_.isEmpty()) {
    painter.setFont(labelFont_.toQFont());
    // One point of slack, so that a label that just fits is not elided through rounding.
    const QString shown =
        painter.fontMetrics().elidedText(labelText_, Qt::ElideRight, int(std::ceil(labelRect_.width())) + 1);
    ColourEmoji::drawText(painter, labelRect_, Qt::AlignCenter, shown);
  }
  if (!detailsText_.isEmpty()) {
    painter.setFont(detailsFont_.toQFont());
    ColourEmoji::drawText(painter, detailsRect_, Qt::AlignCenter | Qt::TextWordWrap, detailsText_);
  }
  painter.restore();
}

#include "RefreshComponent.h"

#include "ColourEmoji.h"
#include "UIFont.h"

RefreshComponent::RefreshComponent(const CGRect& frame) : UIView(frame) { setBackgroundColor(QColor(Qt::transparent)); }

QString RefreshComponent::titleForState(RefreshState state) const {
  auto it = titles_.find(state);
  return it == titles_.end() ? QString() : it->second;
}

void RefreshComponent::setTitle(const QString& title, RefreshState forState) {
  titles_[forState] = title;
  setNeedsDisplay();
}

void RefreshComponent::setTextColor(const QColor& color) {
  textColor_ = color;
  setNeedsDisplay();
}

void RefreshComponent::setState(RefreshState state) {
  if (state_ == state) return;
  state_ = state;
  setNeedsDisplay();
}

void RefreshComponent::runAction() {
  // A copy: the action may replace itself or remove this control.
  if (Action action = action_) action();
}

void RefreshComponent::didMoveToSuperview() {
  auto* scroll = dynamic_cast<UIScrollView*>(superview());
  if (scroll == scrollView_) return;
  stopObserving();
  if (!scroll) return;
  scrollView_ = scroll;
  scrollViewAlive_ = scroll->weak_from_this();
  subscriptions_.push_back(scroll->addContentOffsetObserver(
      [this](const CGPoint& oldOffset, const CGPoint& newOffset) { contentOffsetDidChange(oldOffset, newOffset); }));
  subscriptions_.push_back(
      scroll->addContentSizeObserver([this](const CGSize&, const CGSize&) { contentSizeDidChange(); }));
  subscriptions_.push_back(scroll->addDraggingObserver([this](bool dragging) { draggingDidChange(dragging); }));
  // A short list must still take a drag, down to refresh and up to load more.
  scroll->setAlwaysBounceVertical(true);
  attached();
}

void RefreshComponent::stopObserving() {
  if (!scrollView_) return;
  UIScrollView* scroll = scrollView_;
  scrollView_ = nullptr;
  subscriptions_.clear();
  // The scroll view may already be on its way out (it owns this control).
  if (scrollViewAlive_.expired()) return;
  detached(*scroll);
}

void RefreshComponent::drawRect(QPainter& painter, const CGRect& rect) {
  const QString text = titleForState(state_);
  if (text.isEmpty()) return;
  painter.setPen(textColor_);
  painter.setFont(UIFont::systemFontOfSize(13).toQFont());
  ColourEmoji::drawText(painter, bounds(), Qt::AlignCenter, text);
}

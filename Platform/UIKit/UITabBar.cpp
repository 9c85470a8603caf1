/*
 * Keeps a row of buttons in step with a list of items and routes taps on them. setItems makes a
 * button for each non-null item and links the item back to it, so a changed item can redraw its
 * button. A tap runs from the button to itemTapped and on to the delegate, which then decides the
 * selection; with no live delegate the bar selects the item itself.
 */
#include "UITabBar.h"

#include "Foundation/WeakSelf.h"

#include "UIImage.h"
#include "UITabBarButton.h"
#include "UITabBarItem.h"

#include <algorithm>

namespace {
const QColor kDefaultTabBarColor(247, 247, 247, 240);
const QColor kTabBarHairlineColor(0, 0, 0, 77);
}  // namespace

UITabBar::UITabBar(const CGRect& frame) : UIView(frame) { setOpaque(false); }

void UITabBar::setItems(const std::vector<std::shared_ptr<UITabBarItem>>& items, bool) {
  for (auto& button : buttons_) button->removeFromSuperview();
  buttons_.clear();
  items_.clear();
  for (const auto& item : items) {
    if (!item) continue;
    items_.push_back(item);
    auto button = std::make_shared<UITabBarButton>(item);
    // The bar owns the button and the button owns this handler, so a strong capture of the bar
    // would form a cycle.
    const auto weakBar = weakSelf(this);
    std::weak_ptr<UITabBarItem> weakItem = item;
    button->addTarget(
        [weakBar, weakItem](UIControl&) {
          auto bar = weakBar.lock();
          auto item = weakItem.lock();
          if (bar && item) bar->itemTapped(item);
        },
        UIControlEvents::TouchUpInside);
    item->setOwningView(button);
    addSubview(button);
    buttons_.push_back(button);
  }
  // The selection survives a new list only when the very same item object is in it. This runs
  // before updateSelection, which compares the buttons with it.
  if (selectedItem_ && std::find(items_.begin(), items_.end(), selectedItem_) == items_.end()) selectedItem_.reset();
  updateSelection();
  setNeedsLayout();
  layoutIfNeeded();
}

void UITabBar::setSelectedItem(const std::shared_ptr<UITabBarItem>& item) {
  // An item that is not in the bar is ignored; null passes and clears the selection.
  if (item && std::find(items_.begin(), items_.end(), item) == items_.end()) return;
  selectedItem_ = item;
  updateSelection();
}

void UITabBar::updateSelection() {
  for (auto& button : buttons_) button->setSelected(button->item() == selectedItem_);
}

std::shared_ptr<UITabBarButton> UITabBar::buttonForItem(const UITabBarItem* item) const {
  for (const auto& button : buttons_) {
    if (button->item().get() == item) return button;
  }
  return nullptr;
}

void UITabBar::itemTapped(const std::shared_ptr<UITabBarItem>& item) {
  if (!item || !item->isEnabled()) return;
  // Holds the bar until the call returns, even if the delegate drops its last other owner.
  auto keep = shared_from_this();
  if (auto delegate = delegate_.lock()) {
    delegate->didSelectItem(*this, *item);
    return;
  }
  setSelectedItem(item);
}

void UITabBar::setBarTintColor(const QColor& color) {
  barTintColor_ = color;
  setNeedsDisplay();
}

void UITabBar::setTranslucent(bool translucent) {
  translucent_ = translucent;
  setNeedsDisplay();
  // The superview may size its content by this flag, as UITabBarController does.
  if (superview()) superview()->setNeedsLayout();
}

void UITabBar::setBackgroundImage(std::shared_ptr<UIImage> image) {
  backgroundImage_ = std::move(image);
  setNeedsDisplay();
}

void UITabBar::setShadowImage(std::shared_ptr<UIImage> image) {
  shadowImage_ = std::move(image);
  shadowImageSet_ = true;
  setNeedsDisplay();
}

void UITabBar::layoutSubviews() {
  if (buttons_.empty()) return;
  const CGRect b = bounds();
  // With 320 points and 5 buttons each gets 64, and the third starts at 128. The return above
  // avoids a division by zero.
  const CGFloat width = b.width() / buttons_.size();
  for (size_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i]->setFrame(CGRect(i * width, 0, width, kHeight));
  }
}

void UITabBar::drawRect(QPainter& painter, const CGRect&) {
  const CGRect b = bounds();
  if (backgroundImage_) {
    backgroundImage_->drawInRect(painter, b, QColor());
  } else {
    QColor color = barTintColor_.isValid() ? barTintColor_ : kDefaultTabBarColor;
    if (!translucent_) color.setAlpha(255);
    painter.fillRect(b, color);
  }
  // Setting a null shadow differs from never setting one: it removes the hairline. A given image
  // is drawn at a negative y, just above the bar's top edge.
  if (!shadowImageSet_) painter.fillRect(CGRect(0, 0, b.width(), 0.5), kTabBarHairlineColor);
  else if (shadowImage_)
    shadowImage_->drawInRect(
        painter, CGRect(0, -shadowImage_->size().height(), b.width(), shadowImage_->size().height()), QColor());
}

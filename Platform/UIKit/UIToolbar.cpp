/*
 * Shows a row of bar button items by adding each item's view as a subview and placing it from left
 * to right. setItems swaps the views and requests layout, and layoutSubviews then measures the
 * items twice: once to find the spare width, once to set frames.
 */
#include "UIToolbar.h"

#include "UIColor.h"
#include "UIViewAnimation.h"

namespace {

constexpr double kFadeSeconds = 0.25;
const QColor kTranslucentBar = UIColor::colorWithRGB255(248, 248, 248, 0.9);
const QColor kOpaqueBar = UIColor::colorWithRGB255(248, 248, 248);

}  // namespace

UIToolbar::UIToolbar(const CGRect& frame) : UIView(frame) { setBackgroundColor(kTranslucentBar); }

void UIToolbar::setTranslucent(bool translucent) {
  translucent_ = translucent;
  setBackgroundColor(translucent ? kTranslucentBar : kOpaqueBar);
}

// The old views go before items_ is replaced, since that list is the only record here of what was
// added. Spaces have no view to add or remove.
void UIToolbar::setItems(std::vector<std::shared_ptr<UIBarButtonItem>> items, bool animated) {
  for (const auto& item : items_) {
    if (!item->isSpace()) item->barView()->removeFromSuperview();
  }
  items_ = std::move(items);
  for (const auto& item : items_) {
    if (item->isSpace()) continue;
    auto view = item->barView();
    addSubview(view);
    if (!animated) continue;
    view->setAlpha(0);
    UIViewAnimation::animateWithDuration(kFadeSeconds, [view] { view->setAlpha(1); });
  }
  setNeedsLayout();
}

// A flexible space counts as 0 even if it has a width, because its share comes from what the
// others leave.
CGFloat UIToolbar::itemWidth(UIBarButtonItem& item) {
  if (item.systemItem() == UIBarButtonSystemItem::FlexibleSpace) return 0;
  if (item.width() > 0) return item.width();
  if (item.isSpace()) return 0;
  const CGFloat own = item.barView()->frame().width();
  return own > 0 ? own : kButtonWidth;
}

void UIToolbar::layoutSubviews() {
  CGFloat used = 0;
  int flexible = 0;
  for (const auto& item : items_) {
    used += itemWidth(*item);
    if (item->systemItem() == UIBarButtonSystemItem::FlexibleSpace) ++flexible;
  }
  // With a width of 320 and button, flexible space, button at 44 each, spare is 320 - 32 - 88 =
  // 200, so the buttons start at 16 and 260.
  const CGFloat spare = std::max<CGFloat>(0, bounds().width() - 2 * kSideMargin - used);
  const CGFloat flexibleWidth = flexible > 0 ? spare / flexible : 0;
  CGFloat x = kSideMargin;
  for (const auto& item : items_) {
    if (item->systemItem() == UIBarButtonSystemItem::FlexibleSpace) {
      x += flexibleWidth;
      continue;
    }
    const CGFloat width = itemWidth(*item);
    if (!item->isSpace()) {
      auto view = item->barView();
      const CGFloat height = view->frame().height() > 0 ? view->frame().height() : bounds().height();
      view->setFrame(CGRect(x, (bounds().height() - height) / 2, width, height));
    }
    x += width;
  }
}

/*
 * Stores what one screen contributes to a navigation bar and passes changes on to the bar showing
 * it. Every setter here ends in changed(), the single-button ones by way of the list setters, and
 * the single-button getters read the first entry of those lists.
 */
#include "UINavigationItem.h"

#include "UIBarButtonItem.h"
#include "UIView.h"

void UINavigationItem::setTitle(const QString& title) {
  title_ = title;
  changed();
}

void UINavigationItem::setTitleView(std::shared_ptr<UIView> view) {
  titleView_ = std::move(view);
  changed();
}

void UINavigationItem::setBackBarButtonItem(std::shared_ptr<UIBarButtonItem> item) {
  backBarButtonItem_ = std::move(item);
  changed();
}

void UINavigationItem::setHidesBackButton(bool hides, bool) {
  hidesBackButton_ = hides;
  changed();
}

void UINavigationItem::setLeftItemsSupplementBackButton(bool supplements) {
  leftItemsSupplementBackButton_ = supplements;
  changed();
}

std::shared_ptr<UIBarButtonItem> UINavigationItem::leftBarButtonItem() const {
  return leftItems_.empty() ? nullptr : leftItems_.front();
}

void UINavigationItem::setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool animated) {
  // Replaces the whole left list, not just its first entry; null gives an empty list, not one
  // holding a null pointer.
  setLeftBarButtonItems(item ? std::vector{item} : std::vector<std::shared_ptr<UIBarButtonItem>>{}, animated);
}

std::shared_ptr<UIBarButtonItem> UINavigationItem::rightBarButtonItem() const {
  return rightItems_.empty() ? nullptr : rightItems_.front();
}

void UINavigationItem::setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool animated) {
  setRightBarButtonItems(item ? std::vector{item} : std::vector<std::shared_ptr<UIBarButtonItem>>{}, animated);
}

void UINavigationItem::setLeftBarButtonItems(const std::vector<std::shared_ptr<UIBarButtonItem>>& items, bool) {
  leftItems_ = items;
  changed();
}

void UINavigationItem::setRightBarButtonItems(const std::vector<std::shared_ptr<UIBarButtonItem>>& items, bool) {
  rightItems_ = items;
  changed();
}

void UINavigationItem::changed() {
  // The bar is held weakly: an item with no bar, or whose bar is gone, simply keeps the new value.
  if (auto bar = bar_.lock()) {
    bar->setNeedsLayout();
    bar->setNeedsDisplay();
  }
}

/*
 * Holds the values of one tab and tells the view showing it when they change. A setter defined
 * here stores its value and calls changed, which does nothing once the view is gone. Title
 * attributes sit in two tables keyed by state, one shared by the whole app and one per item, and
 * are merged at the time of reading.
 */
#include "UITabBarItem.h"

#include "UIImage.h"

namespace {
UITabBarItem::Appearance& tabBarItemAppearance() {
  // Built on first use, so static objects elsewhere can reach it during their own initialization.
  static UITabBarItem::Appearance store;
  return store;
}
}  // namespace

UITabBarItem::Appearance& UITabBarItem::appearance() { return tabBarItemAppearance(); }

void UITabBarItem::resetAppearance() { tabBarItemAppearance() = {}; }

void UITabBarItem::setTitle(const QString& title) {
  title_ = title;
  changed();
}

void UITabBarItem::setImage(std::shared_ptr<UIImage> image) {
  image_ = std::move(image);
  changed();
}

void UITabBarItem::setSelectedImage(std::shared_ptr<UIImage> image) {
  selectedImage_ = std::move(image);
  changed();
}

void UITabBarItem::setFinishedSelectedImage(std::shared_ptr<UIImage> selected, std::shared_ptr<UIImage> unselected) {
  // Original mode keeps the tint off both images. A null argument clears that image.
  selectedImage_ = selected ? selected->imageWithRenderingMode(UIImageRenderingMode::AlwaysOriginal) : nullptr;
  image_ = unselected ? unselected->imageWithRenderingMode(UIImageRenderingMode::AlwaysOriginal) : nullptr;
  changed();
}

void UITabBarItem::setBadgeValue(const QString& value) {
  badgeValue_ = value;
  changed();
}

void UITabBarItem::setEnabled(bool enabled) {
  enabled_ = enabled;
  changed();
}

void UITabBarItem::setImageInsets(const UIEdgeInsets& insets) {
  imageInsets_ = insets;
  changed();
}

void UITabBarItem::setTitlePositionAdjustment(const CGPoint& adjustment) {
  titlePositionAdjustment_ = adjustment;
  changed();
}

void UITabBarItem::setTitleTextAttributes(const UITextAttributes& attributes, UIControlState state) {
  // Replaces the whole set for this state; earlier attributes are not merged in.
  titleTextAttributes_[unsigned(state)] = attributes;
  changed();
}

UITextAttributes UITabBarItem::titleTextAttributesForState(UIControlState state) const {
  auto it = titleTextAttributes_.find(unsigned(state));
  return it == titleTextAttributes_.end() ? UITextAttributes{} : it->second;
}

UITextAttributes UITabBarItem::effectiveTitleTextAttributes(UIControlState state) const {
  const auto& proxy = appearance().titleTextAttributes;
  UITextAttributes result;
  auto layer = [&](const std::map<unsigned, UITextAttributes>& map, UIControlState s) {
    if (auto it = map.find(unsigned(s)); it != map.end()) result = result.mergedWith(it->second);
  };
  // Later layers win, so the item's normal attributes beat the proxy's for the selected state:
  // with a blue proxy colour for selected and a red normal colour on the item, a selected title is
  // red unless the item has its own selected colour.
  layer(proxy, UIControlState::Normal);
  if (state != UIControlState::Normal) layer(proxy, state);
  layer(titleTextAttributes_, UIControlState::Normal);
  if (state != UIControlState::Normal) layer(titleTextAttributes_, state);
  return result;
}

void UITabBarItem::changed() {
  if (auto view = view_.lock()) {
    view->setNeedsDisplay();
    view->setNeedsLayout();
  }
}

#pragma once
// Title text attributes of bars and bar items (the phone's dictionary with the font and foreground colour
// keys): a key that is absent leaves the default in place.

#include "UIFont.h"

#include <QColor>
#include <optional>

struct UITextAttributes {
  std::optional<UIFont> font;
  std::optional<QColor> foregroundColor;

  bool operator==(const UITextAttributes& other) const {
    return font == other.font && foregroundColor == other.foregroundColor;
  }
  // Keys present in `over` replace ours.
  UITextAttributes mergedWith(const UITextAttributes& over) const {
    UITextAttributes merged = *this;
    if (over.font) merged.font = over.font;
    if (over.foregroundColor) merged.foregroundColor = over.foregroundColor;
    return merged;
  }
};

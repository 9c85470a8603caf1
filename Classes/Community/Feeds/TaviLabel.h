#pragma once
// A small label of the community layer: setting a non-empty text sizes it to one line of that text (4 points
// taller) at the origin, in the secondary text grey; an empty text changes nothing. No community screen shows one
// yet.

#include "UIKit/UILabel.h"

#include <optional>

class TaviLabel : public UILabel {
public:
  explicit TaviLabel(const std::optional<UIFont>& font = std::nullopt);
  // Null for an empty text.
  static std::shared_ptr<TaviLabel> make(const QString& text, const std::optional<UIFont>& font);

  // Hides UILabel::setText: the label sizes itself to the text.
  void setText(const QString& text);
  // As setText; the rectangle is not used.
  void setText(const QString& text, const CGRect& rect) { setText(text); }

  // UIView:
  QString className() const override { return QStringLiteral("TaviLabel"); }
};

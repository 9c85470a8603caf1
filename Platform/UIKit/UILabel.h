#pragma once
// A view that shows read-only text: plain with one font and colour, or attributed. Lines wrap within the
// bounds up to numberOfLines (1 by default, 0 for no limit), the last one truncated as lineBreakMode says; the
// text sits vertically centred. Subclasses change where the text goes through textRectForBounds and
// drawTextInRect, as on the phone.

#include "NSAttributedString.h"
#include "TextLayout.h"
#include "UIView.h"

#include <memory>
#include <optional>
#include <utility>

class UILabel : public UIView {
public:
  explicit UILabel(const CGRect& frame = {});

  QString text() const;
  void setText(const QString& text);
  // Null when the label shows plain text.
  const std::optional<NSAttributedString>& attributedText() const { return attributedText_; }
  void setAttributedText(const std::optional<NSAttributedString>& text);

  UIFont font() const { return font_; }
  void setFont(const UIFont& font);
  QColor textColor() const { return textColor_; }
  void setTextColor(const QColor& color);
  NSTextAlignment textAlignment() const { return textAlignment_; }
  void setTextAlignment(NSTextAlignment alignment);
  qint64 numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(qint64 lines);
  NSLineBreakMode lineBreakMode() const { return lineBreakMode_; }
  void setLineBreakMode(NSLineBreakMode mode);
  bool adjustsFontSizeToFitWidth() const { return adjustsFontSizeToFitWidth_; }
  void setAdjustsFontSizeToFitWidth(bool adjusts);
  double minimumScaleFactor() const { return minimumScaleFactor_; }
  void setMinimumScaleFactor(double factor);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);
  QColor highlightedTextColor() const { return highlightedTextColor_; }
  void setHighlightedTextColor(const QColor& color);
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Width the label wraps at when asked for its intrinsic size (multi-line labels in stacks).
  double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
  void setPreferredMaxLayoutWidth(double width) { preferredMaxLayoutWidth_ = width; }

  // The rect the text needs inside `bounds`, at the top left of it.
  virtual CGRect textRectForBounds(const CGRect& bounds, qint64 limitedToNumberOfLines) const;
  // Draws the text vertically centred in `rect`.
  virtual void drawTextInRect(QPainter& painter, const CGRect& rect);

  // What is drawn now: the font after adjustsFontSizeToFitWidth, and whether text was left out.
  UIFont effectiveFont() const;
  bool isTruncated() const;

  // UIView:
  CGSize sizeThatFits(const CGSize& size) const override;
  CGSize intrinsicContentSize() const override;
  void drawRect(QPainter& painter, const CGRect& rect) override;
  bool drawsContent() const override { return true; }
  QString accessibilityText() const override { return text(); }
  QString className() const override { return QStringLiteral("UILabel"); }

private:
  NSAttributedString content() const;
  TextStyle styleFor(qint64 lines) const;
  // The laid-out text for a width, kept until the text, style or size changes.
  const TextLayout& layoutFor(double width, qint64 lines) const;
  void changed();

  QString text_;
  std::optional<NSAttributedString> attributedText_;
  UIFont font_ = UIFont::systemFontOfSize(17);
  QColor textColor_ = Qt::black;
  NSTextAlignment textAlignment_ = NSTextAlignment::Natural;
  qint64 numberOfLines_ = 1;
  NSLineBreakMode lineBreakMode_ = NSLineBreakMode::ByTruncatingTail;
  bool adjustsFontSizeToFitWidth_ = false;
  double minimumScaleFactor_ = 0;
  bool highlighted_ = false;
  QColor highlightedTextColor_;
  bool enabled_ = true;
  double preferredMaxLayoutWidth_ = 0;
  mutable std::unique_ptr<TextLayout> layout_;
  mutable double layoutWidth_ = -1;
  mutable qint64 layoutLines_ = -1;
  // The last sizeThatFits answer and the width it was laid out at: buttons and stacks ask again on every layout.
  mutable std::optional<std::pair<double, CGSize>> measured_;
};

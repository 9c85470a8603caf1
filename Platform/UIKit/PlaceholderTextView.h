#pragma once
// A text view that shows a grey placeholder while it holds no text (marked text counts as text), as the
// phone's placeholder text views do. Everything else is UITextView's.

#include "UITextView.h"

class PlaceholderTextView : public UITextView {
public:
  explicit PlaceholderTextView(const CGRect& frame = {});

  QString placeholder() const { return placeholder_; }
  void setPlaceholder(const QString& placeholder);
  QColor placeholderColor() const { return placeholderColor_; }
  void setPlaceholderColor(const QColor& color);
  // Whether the placeholder shows now.
  bool showsPlaceholder() const { return !placeholder_.isEmpty() && !hasText() && !markedTextRange(); }

  // UIView:
  QString className() const override { return QStringLiteral("PlaceholderTextView"); }
  void drawRect(QPainter& painter, const CGRect& rect) override;

private:
  QString placeholder_;
  QColor placeholderColor_{Qt::lightGray};
};

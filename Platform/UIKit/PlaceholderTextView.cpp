/*
 * Draws the placeholder first and then lets the text view draw itself on top.
 */
#include "PlaceholderTextView.h"

#include "ColourEmoji.h"

#include <QPainter>

PlaceholderTextView::PlaceholderTextView(const CGRect& frame) : UITextView(frame) {}

void PlaceholderTextView::setPlaceholder(const QString& placeholder) {
  placeholder_ = placeholder;
  setNeedsDisplay();
}

void PlaceholderTextView::setPlaceholderColor(const QColor& color) {
  placeholderColor_ = color;
  setNeedsDisplay();
}

void PlaceholderTextView::drawRect(QPainter& painter, const CGRect& rect) {
  if (showsPlaceholder()) {
    painter.save();
    painter.setFont(font().toQFont());
    painter.setPen(placeholderColor_);
    // Uses the text's own font and container, from the top left, so the placeholder stands where
    // typed text will begin.
    ColourEmoji::drawText(painter, textContainerRect(), int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap),
                          placeholder_);
    // Keeps the placeholder's font and pen out of the text view's drawing.
    painter.restore();
  }
  UITextView::drawRect(painter, rect);
}

/*
 * Draws a button's title over whatever lies behind it and measures whether that title fits; both
 * use the same font and margin, so the measure agrees with the drawing.
 */
#include "AlertButton.h"

#include "ColourEmoji.h"
#include "UIFont.h"

AlertButton::AlertButton(const QString& title, AlertButtonKind kind, qint64 index)
    : title_(title), kind_(kind), index_(index) {
  setOpaque(false);
}

void AlertButton::setBold(bool bold) {
  bold_ = bold;
  setNeedsDisplay();
}

namespace {
constexpr CGFloat kTitleMargin = 8;
}  // namespace

UIFont AlertButton::font() const {
  return bold_ ? UIFont::systemFontOfSize(17, UIFontWeight::Semibold) : UIFont::systemFontOfSize(17);
}

bool AlertButton::titleFits() const {
  // Allows half a point of slack: a button 135 wide has room for 135 - 16 + 0.5 = 119.5.
  return font().metrics().horizontalAdvance(title_) <= bounds().width() - 2 * kTitleMargin + 0.5;
}

void AlertButton::drawRect(QPainter& painter, const CGRect&) {
  const CGRect b = bounds();
  if (isHighlighted()) painter.fillRect(b, QColor(0, 0, 0, 25));
  QColor color = kind_ == AlertButtonKind::Destructive ? QColor(255, 59, 48) : QColor(0, 122, 255);
  // Comes after the choice by kind, so a disabled destructive button is grey and not red.
  if (!isEnabled()) color = QColor(0, 0, 0, 64);
  painter.setPen(color);
  painter.setFont(font().toQFont());
  ColourEmoji::drawText(painter, b.adjusted(kTitleMargin, 0, -kTitleMargin, 0), Qt::AlignCenter, title_);
}

/*
 * Draws a section title over a background, with colours, font and alignment chosen by the grouped
 * flag.
 */
#include "UITableViewHeaderFooterView.h"

#include "ColourEmoji.h"
#include "UIFont.h"

UITableViewHeaderFooterView::UITableViewHeaderFooterView(const QString& reuseIdentifier)
    : reuseIdentifier_(reuseIdentifier) {
  // The flag is already false; this call is needed for the background colour it sets.
  setGroupedStyle(false);
}

void UITableViewHeaderFooterView::setTitle(const QString& title) {
  title_ = title;
  setNeedsDisplay();
}

void UITableViewHeaderFooterView::setGroupedStyle(bool grouped) {
  grouped_ = grouped;
  setBackgroundColor(grouped ? QColor(Qt::transparent) : QColor(247, 247, 247));
  setNeedsDisplay();
}

void UITableViewHeaderFooterView::drawRect(QPainter& painter, const CGRect& rect) {
  if (title_.isEmpty()) return;
  painter.setPen(grouped_ ? QColor(109, 109, 114) : QColor(0x33, 0x33, 0x33));
  painter.setFont(
      UIFont::systemFontOfSize(grouped_ ? 13 : 14, grouped_ ? UIFontWeight::Regular : UIFontWeight::Semibold)
          .toQFont());
  // Grouped text sits 6 above the bottom edge: a 320 by 38 view gives a text rect from 15 to 305
  // across and 0 to 32 down.
  const CGRect textRect = bounds().adjusted(15, 0, -15, grouped_ ? -6 : 0);
  ColourEmoji::drawText(painter, textRect, Qt::AlignLeft | (grouped_ ? Qt::AlignBottom : Qt::AlignVCenter), title_);
}

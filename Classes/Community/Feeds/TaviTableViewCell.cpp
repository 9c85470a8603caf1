/*
 * The row paints its own background and then its hairline, since a later fill would cover the
 * line.
 */
#include "TaviTableViewCell.h"

#include "Other/VLPalette.h"

#include <QPainter>

TaviTableViewCell::TaviTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
  setSelectionStyle(UITableViewCellSelectionStyle::None);
}

void TaviTableViewCell::drawRect(QPainter& painter, const CGRect& rect) {
  painter.fillRect(rect, Qt::white);
  painter.setPen(QPen(VLPalette::Community::kHairline, 0.1));
  // On a 44-point row the line starts at 43.9.
  painter.drawRect(CGRect(0, rect.height() - 0.1, rect.width(), 0.1));
}

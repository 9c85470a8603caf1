/*
 * Paints the mark back to front within the bounds; the minus scales with the view, while the rim
 * and stroke keep fixed widths.
 */
#include "TaviActionDeleteView.h"

#include "Other/VLPalette.h"

#include <QPainter>

TaviActionDeleteView::TaviActionDeleteView(const CGRect& frame) : UIView(frame) { setBackgroundColor(Qt::transparent); }

void TaviActionDeleteView::drawRect(QPainter& painter, const CGRect&) {
  const CGRect disc = bounds();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawEllipse(disc);
  painter.setBrush(VLPalette::kAlert);
  painter.drawEllipse(disc.adjusted(1, 1, -1, -1));
  // At 24 x 24 the minus runs from x = 6 to x = 18 at y = 12.
  const double halfWidth = disc.width() / 2;
  const double quarter = disc.width() / 4;
  const double middle = disc.height() / 2;
  painter.setPen(QPen(Qt::white, 1.2));
  painter.drawLine(QPointF(halfWidth - quarter, middle), QPointF(halfWidth + quarter, middle));
}

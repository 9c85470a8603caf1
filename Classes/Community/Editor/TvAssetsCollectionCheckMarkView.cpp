/*
 * Draws a round check mark, a white tick on a coloured disc with a white rim, over a transparent
 * background.
 */
#include "TvAssetsCollectionCheckMarkView.h"

#include "Other/VLPalette.h"

#include <QPainter>

TvAssetsCollectionCheckMarkView::TvAssetsCollectionCheckMarkView(const CGRect& frame) : UIView(frame) {
  setBackgroundColor(Qt::transparent);
}

void TvAssetsCollectionCheckMarkView::drawRect(QPainter& painter, const CGRect&) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawEllipse(bounds());
  painter.setBrush(VLPalette::Community::kCheckMark);
  // Inset by 1 on each side, so the white disc beneath stays visible as the rim.
  painter.drawEllipse(bounds().adjusted(1, 1, -1, -1));
  painter.setPen(QPen(Qt::white, 1.2));
  painter.setBrush(Qt::NoBrush);
  // The tick uses fixed coordinates and does not scale with the bounds.
  painter.drawPolyline(QPolygonF({QPointF(6, 12), QPointF(10, 16), QPointF(18, 8)}));
}

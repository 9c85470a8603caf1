#include "TvAssetsCollectionCheckMarkView.h"

#include <QPainter>

TvAssetsCollectionCheckMarkView::TvAssetsCollectionCheckMarkView(const CGRect& frame) : UIView(frame) {
  setBackgroundColor(Qt::transparent);
}

void TvAssetsCollectionCheckMarkView::drawRect(QPainter& painter, const CGRect&) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawEllipse(bounds());
  painter.setBrush(QColor(20, 111, 223));
  painter.drawEllipse(bounds().adjusted(1, 1, -1, -1));
  painter.setPen(QPen(Qt::white, 1.2));
  painter.setBrush(Qt::NoBrush);
  painter.drawPolyline(QPolygonF({QPointF(6, 12), QPointF(10, 16), QPointF(18, 8)}));
}

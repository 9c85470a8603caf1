/*
 * Paints the tab marker by filling one closed path; in a 20 by 10 rect at the origin its corners
 * are (0, 10), (10, 5) and (20, 10).
 */
#include "VLSubscriptionDrawTriangle.h"

#include <QPainter>
#include <QPainterPath>

void VLSubscriptionDrawTriangle::drawRect(QPainter& painter, const CGRect& rect) {
  QPainterPath triangle(QPointF(rect.left(), rect.bottom()));
  triangle.lineTo(rect.left() + rect.width() / 2, rect.top() + rect.height() / 2);
  triangle.lineTo(rect.right(), rect.bottom());
  triangle.closeSubpath();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::white, 1));
  painter.setBrush(Qt::white);
  painter.drawPath(triangle);
}

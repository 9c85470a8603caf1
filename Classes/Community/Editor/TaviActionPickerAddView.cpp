/*
 * Strokes an outline and two crossing lines sized from the bounds, with one pen for all three.
 */
#include "TaviActionPickerAddView.h"

#include "Other/VLPalette.h"

#include <QPainter>

TaviActionPickerAddView::TaviActionPickerAddView() { setBackgroundColor(Qt::transparent); }

void TaviActionPickerAddView::drawRect(QPainter& painter, const CGRect&) {
  const CGRect box = bounds();
  QColor grey = VLPalette::Community::kActionGrey;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(grey, 1.2, Qt::SolidLine));
  painter.setBrush(Qt::NoBrush);
  // Half of the 1.2 pen falls outside the path, so the 0.6 inset keeps the whole stroke within the
  // bounds.
  painter.drawRect(box.adjusted(0.6, 0.6, -0.6, -0.6));
  const QPointF centre = box.center();
  // Each arm is a quarter of the side, so the plus spans half the box.
  const double across = box.width() / 4;
  const double down = box.height() / 4;
  painter.drawLine(QPointF(centre.x() - across, centre.y()), QPointF(centre.x() + across, centre.y()));
  painter.drawLine(QPointF(centre.x(), centre.y() - down), QPointF(centre.x(), centre.y() + down));
}

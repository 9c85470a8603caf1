/*
 * Paints a translucent black veil over its bounds with the crop square left clear, and a thin
 * white outline on the square.
 */
#include "PhotoCropOverlayView.h"

#include <QPainterPath>

PhotoCropOverlayView::PhotoCropOverlayView() {
  setUserInteractionEnabled(false);
  setOpaque(false);
  setBackgroundColor(Qt::transparent);
}

void PhotoCropOverlayView::setSquare(const CGRect& square) {
  square_ = square;
  setNeedsDisplay();
}

void PhotoCropOverlayView::drawRect(QPainter& painter, const CGRect& rect) {
  QPainterPath outside;
  outside.addRect(bounds());
  QPainterPath inside;
  inside.addRect(square_);
  painter.fillPath(outside.subtracted(inside), QColor(0, 0, 0, 150));
  painter.setPen(QPen(QColor(255, 255, 255, 200), 1.0));
  painter.setBrush(Qt::NoBrush);
  // Half a point inward, so the one-point pen stays inside the square.
  painter.drawRect(square_.adjusted(0.5, 0.5, -0.5, -0.5));
}

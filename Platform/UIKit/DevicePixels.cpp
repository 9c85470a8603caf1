#include "DevicePixels.h"

#include <QPaintDevice>

QTransform DevicePixels::transform(const QPainter& painter) { return painter.deviceTransform(); }

void DevicePixels::draw(QPainter& painter, const QPoint& at, const QImage& image) {
  const QTransform saved = painter.transform();
  painter.resetTransform();
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
  if (ratio == 1.0) {
    painter.drawImage(at, image);
  } else {
    // The painter still scales by the device's pixel ratio: a rectangle of the image's pixels over the ratio
    // lands on exactly its pixels.
    painter.drawImage(QRectF(QPointF(at) / ratio, QSizeF(image.size()) / ratio), image);
  }
  painter.setTransform(saved);
}

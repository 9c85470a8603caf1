#include "DevicePixels.h"

#include <QPaintDevice>

QTransform DevicePixels::transform(const QPainter& painter) { return painter.deviceTransform(); }

bool DevicePixels::isUpright(const QTransform& device) {
  return device.type() <= QTransform::TxScale && device.m11() > 0 && device.m22() > 0;
}

void DevicePixels::draw(QPainter& painter, const QPoint& at, const QImage& image) {
  const QTransform saved = painter.transform();
  painter.resetTransform();
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
  if (ratio == 1.0) {
    // Pixel for pixel there is nothing to smooth, and without the hint Qt blends the image in one pass instead
    // of through its span filler, which hands images of a hundred lines or more to its thread pool: waking
    // those threads cost more than the blend itself.
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(at, image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
  } else {
    // The painter still scales by the device's pixel ratio: a rectangle of the image's pixels over the ratio
    // lands on exactly its pixels.
    painter.drawImage(QRectF(QPointF(at) / ratio, QSizeF(image.size()) / ratio), image);
  }
  painter.setTransform(saved);
}

/*
 * Doubles the size in points, rounded to whole pixels, and scales the painter alike: a width of
 * 24.3 gives 49 pixels.
 */
#include "ArtCanvas.h"

namespace ArtCanvas {

QImage picture(double w, double h, const std::function<void(QPainter&)>& paint) {
  QImage image(qRound(w * kScale), qRound(h * kScale), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.scale(kScale, kScale);
  paint(painter);
  return image;
}

}  // namespace ArtCanvas

/*
 * Draws the picture into a transparent bitmap of equal pixel size, then floods it with the colour;
 * a null picture gives null.
 */
#include "UIImageMask.h"

#include "UIKit/UIImage.h"

#include <QPainter>

namespace ImageMask {

std::shared_ptr<UIImage> maskImage(const std::shared_ptr<UIImage>& image, const QColor& color) {
  if (!image) return nullptr;
  QImage tinted(image->qImage().size(), QImage::Format_ARGB32_Premultiplied);
  tinted.fill(Qt::transparent);
  QPainter painter(&tinted);
  painter.drawImage(0, 0, image->qImage());
  // Keep the image's coverage, replace its colours.
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(tinted.rect(), color);
  painter.end();
  // The bitmap counts pixels, so it needs the source's scale to keep the same size in points.
  return UIImage::imageWithQImage(tinted, image->scale());
}

}  // namespace ImageMask

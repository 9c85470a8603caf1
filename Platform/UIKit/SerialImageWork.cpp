#include "SerialImageWork.h"

#include <QColorSpace>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace {

// Qt converts in one piece below 2^17 pixels: pieces of 2^16 stay under that at any width.
constexpr qsizetype kConversionPiecePixels = qsizetype(1) << 16;
// Qt fills fewer than 96 spans in one piece; a smoothed edge can take three spans a line.
constexpr int kFillBandLines = 16;

int conversionBandLines(const QImage& image) {
  return int(std::clamp<qsizetype>(kConversionPiecePixels / std::max(1, image.width()), 1, image.height()));
}

}  // namespace

QImage::Format SerialImageWork::copyFormat(const QImage& source) {
  return source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

QImage SerialImageWork::converted(const QImage& image, QImage::Format format) {
  if (image.isNull() || image.format() == format) return image;
  const int band = conversionBandLines(image);
  if (band >= image.height() || image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
      image.format() == QImage::Format_MonoLSB)
    return image.convertToFormat(format);
  QImage result(image.size(), format);
  if (result.isNull()) return {};
  result.setDevicePixelRatio(image.devicePixelRatio());
  result.setDotsPerMeterX(image.dotsPerMeterX());
  result.setDotsPerMeterY(image.dotsPerMeterY());
  result.setColorSpace(image.colorSpace());
  for (int top = 0; top < image.height(); top += band) {
    const int lines = std::min(band, image.height() - top);
    // A view of the source's lines: converting it reads them in place.
    const QImage piece(image.constScanLine(top), image.width(), lines, image.bytesPerLine(), image.format());
    const QImage done = piece.convertToFormat(format);
    const size_t lineBytes = size_t(std::min(result.bytesPerLine(), done.bytesPerLine()));
    for (int line = 0; line < lines; ++line)
      std::memcpy(result.scanLine(top + line), done.constScanLine(line), lineBytes);
  }
  return result;
}

QImage SerialImageWork::drawnToSize(const QImage& source, const QSize& size) {
  QImage copy(size, copyFormat(source));
  if (copy.isNull() || source.isNull()) return copy;
  copy.fill(Qt::transparent);
  QPainter painter(&copy);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  drawStretched(painter, QRectF(QPointF(0, 0), QSizeF(size)), source);
  return copy;
}

void SerialImageWork::drawStretched(QPainter& painter, const QRectF& rect, const QImage& source) {
  paintInBands(painter, rect, [&] { painter.drawImage(rect, source); });
}

void SerialImageWork::paintInBands(QPainter& painter, const QRectF& rect, const std::function<void()>& paint) {
  const QTransform world = painter.worldTransform();
  const QRect pixels = world.mapRect(rect).toAlignedRect();
  // Bands are cut in device pixels: only where the world transform is all of the mapping to them.
  const bool worldIsDevice =
      painter.deviceTransform() == world && (!painter.device() || painter.device()->devicePixelRatio() == 1.0);
  if (pixels.height() <= kFillBandLines || !worldIsDevice) {
    paint();
    return;
  }
  for (int top = pixels.top(); top <= pixels.bottom(); top += kFillBandLines) {
    painter.save();
    // The band in device pixels, so that its edges fall between pixels at any scale.
    painter.setWorldTransform(QTransform());
    painter.setClipRect(QRect(pixels.left(), top, pixels.width(), kFillBandLines), Qt::IntersectClip);
    painter.setWorldTransform(world);
    paint();
    painter.restore();
  }
}

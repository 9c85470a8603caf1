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

// Calls `paintBand` with the device lines each band covers (the whole rectangle's when it is painted in one piece),
// the painter clipped to them.
void forEachBand(QPainter& painter, const QRectF& rect, const std::function<void(const QRect& lines)>& paintBand) {
  const QTransform world = painter.worldTransform();
  const QRect pixels = world.mapRect(rect).toAlignedRect();
  // Bands are cut in device pixels: only where the world transform is all of the mapping to them.
  const bool worldIsDevice =
      painter.deviceTransform() == world && (!painter.device() || painter.device()->devicePixelRatio() == 1.0);
  if (pixels.height() <= kFillBandLines || !worldIsDevice) {
    paintBand(pixels);
    return;
  }
  for (int top = pixels.top(); top <= pixels.bottom(); top += kFillBandLines) {
    const QRect band(pixels.left(), top, pixels.width(), kFillBandLines);
    painter.save();
    // The band in device pixels, so that its edges fall between pixels at any scale.
    painter.setWorldTransform(QTransform());
    painter.setClipRect(band, Qt::IntersectClip);
    painter.setWorldTransform(world);
    paintBand(band);
    painter.restore();
  }
}

void prepareCopyPainter(QPainter& painter) {
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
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
  prepareCopyPainter(painter);
  drawStretched(painter, QRectF(QPointF(0, 0), QSizeF(size)), source);
  return copy;
}

void SerialImageWork::drawToSizeInBands(const QImage& source, const QSize& size,
                                        const std::function<void(const QImage& band, int top)>& take) {
  if (source.isNull() || size.isEmpty()) return;
  // One band's bitmap, painted again for each band: pages written for the first time cost far more than pages
  // written again, and a banner's copy is a few hundred of them.
  const int bandLines = std::min(kFillBandLines, size.height());
  QImage band(size.width(), bandLines, copyFormat(source));
  if (band.isNull()) {
    take(drawnToSize(source, size), 0);
    return;
  }
  QPainter painter(&band);
  prepareCopyPainter(painter);
  const QRectF rect(QPointF(0, 0), QSizeF(size));
  for (int top = 0; top < size.height(); top += bandLines) {
    const int lines = std::min(bandLines, size.height() - top);
    band.fill(Qt::transparent);
    // Shifted by whole lines, the copy's pixels sample the picture where drawnToSize's do.
    painter.setWorldTransform(QTransform::fromTranslate(0, -top));
    painter.drawImage(rect, source);
    take(QImage(band.constBits(), band.width(), lines, band.bytesPerLine(), band.format()), top);
  }
}

void SerialImageWork::drawStretched(QPainter& painter, const QRectF& rect, const QImage& source) {
  paintInBands(painter, rect, [&] { painter.drawImage(rect, source); });
}

void SerialImageWork::paintInBands(QPainter& painter, const QRectF& rect, const std::function<void()>& paint) {
  forEachBand(painter, rect, [&](const QRect&) { paint(); });
}

/*
 * Reads a picture's size first and decodes only when the size is known and within the bound.
 */
#include "PictureBounds.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

std::optional<QImage> PictureBounds::read(const QByteArray& bytes, const QByteArray& format, qint64 maxPixels,
                                          int shrink) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  const QSize size = reader.size();
  // Widened before multiplying, since 65536 x 65536 overflows an int.
  if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > maxPixels) return std::nullopt;
  // At least one pixel stays on each side: 5 x 800 shrunk by 8 is 1 x 100.
  if (shrink > 1)
    reader.setScaledSize(QSize(std::max(1, size.width() / shrink), std::max(1, size.height() / shrink)));
  QImage image;
  if (!reader.read(&image)) return std::nullopt;
  return image;
}

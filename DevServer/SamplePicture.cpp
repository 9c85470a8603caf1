/*
 * Encodes a picture as PNG bytes in memory.
 */
#include "SamplePicture.h"

#include <QBuffer>

QByteArray SamplePicture::png(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

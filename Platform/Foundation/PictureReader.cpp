#include "PictureReader.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cmath>

QImage PictureReader::read(const QByteArray& bytes, const QSize& shown) {
  if (bytes.isEmpty()) return {};
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  reader.setAutoTransform(true);
  return read(reader, shown);
}

QImage PictureReader::read(QImageReader& reader, const QSize& shown) {
  const QSize stored = reader.size();
  if (!isAcceptable(stored)) return {};
  // A quarter turn stands the stored picture on its side: the size shown is compared with the stored one turned.
  const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
  const QSize decoded = decodedSize(stored, turned ? shown.transposed() : shown);
  if (decoded != stored) reader.setScaledSize(decoded);
  return reader.read();
}

bool PictureReader::isAcceptable(const QSize& size) {
  return size.isValid() && !size.isEmpty() && qint64(size.width()) * size.height() <= kMaxPixels;
}

QSize PictureReader::decodedSize(const QSize& size, const QSize& shown) {
  if (size.isEmpty()) return size;
  const double width = size.width();
  const double height = size.height();
  double scale = 1.0;
  if (!shown.isEmpty()) scale = std::min(1.0, std::max(shown.width() / width, shown.height() / height));
  scale = std::min(scale, std::sqrt(double(kMaxDecodedPixels) / (width * height)));
  if (scale >= 1.0) return size;
  return QSize(std::max(1, int(std::ceil(width * scale))), std::max(1, int(std::ceil(height * scale))));
}

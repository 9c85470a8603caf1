#include "UploadedPortrait.h"

#include "SamplePicture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

std::optional<QByteArray> UploadedPortrait::png(const QString& base64) {
  // Base64 carries three bytes in four characters, with padding at the end.
  if (base64.size() > kMaxBytes * 4 / 3 + 4) return std::nullopt;
  QByteArray bytes = QByteArray::fromBase64(base64.toLatin1());
  if (bytes.isEmpty() || bytes.size() > kMaxBytes) return std::nullopt;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > kMaxPixels) return std::nullopt;
  QImage image;
  if (!reader.read(&image)) return std::nullopt;
  return SamplePicture::png(image);
}

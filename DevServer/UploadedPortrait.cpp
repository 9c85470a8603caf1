#include "UploadedPortrait.h"

#include "PictureBounds.h"
#include "SamplePicture.h"

std::optional<QByteArray> UploadedPortrait::png(const QString& base64) {
  // Base64 carries three bytes in four characters, with padding at the end.
  if (base64.size() > kMaxBytes * 4 / 3 + 4) return std::nullopt;
  const QByteArray bytes = QByteArray::fromBase64(base64.toLatin1());
  if (bytes.isEmpty() || bytes.size() > kMaxBytes) return std::nullopt;
  const std::optional<QImage> image = PictureBounds::read(bytes, {}, kMaxPixels);
  if (!image) return std::nullopt;
  return SamplePicture::png(*image);
}

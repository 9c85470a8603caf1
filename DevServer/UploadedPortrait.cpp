#include "UploadedPortrait.h"

#include "Foundation/PictureReader.h"
#include "SamplePicture.h"

#include <QColorSpace>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A new image of the same pixels: what the reader kept beside them (texts, a colour profile) stays behind.
QImage pixelsOnly(QImage image) {
  if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace::SRgb)
    image.convertToColorSpace(QColorSpace::SRgb);
  const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
  image.convertTo(format);
  QImage pixels(image.size(), format);
  for (int row = 0; row < image.height(); ++row)
    std::memcpy(pixels.scanLine(row), image.constScanLine(row), size_t(pixels.bytesPerLine()));
  return pixels;
}

}  // namespace

std::optional<QByteArray> UploadedPortrait::png(const QString& base64) {
  // Base64 carries three bytes in four characters, with padding at the end.
  if (base64.size() > kMaxBytes * 4 / 3 + 4) return std::nullopt;
  const QByteArray bytes = QByteArray::fromBase64(base64.toLatin1());
  if (bytes.isEmpty() || bytes.size() > kMaxBytes) return std::nullopt;
  QImage image = PictureReader::read(bytes, {}, {.maxPixels = kMaxPixels});
  if (image.isNull()) return std::nullopt;
  image = pixelsOnly(std::move(image));
  QByteArray png = SamplePicture::png(image);
  // A noisy picture's PNG is larger than what was sent: it is made smaller, in proportion, until it fits.
  while (png.size() > kMaxBytes && image.width() > 1 && image.height() > 1) {
    const double scale = std::sqrt(double(kMaxBytes) / double(png.size())) * 0.95;
    image = image.scaled(std::max(1, int(image.width() * scale)), std::max(1, int(image.height() * scale)),
                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    png = SamplePicture::png(image);
  }
  if (png.isEmpty() || png.size() > kMaxBytes) return std::nullopt;
  // Qt's writer adds a chunk or two of its own (the resolution): only the pixel chunks are kept.
  return PictureHeader(png).pixelBytes(png);
}

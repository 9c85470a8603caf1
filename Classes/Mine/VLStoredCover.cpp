#include "VLStoredCover.h"

#include "Foundation/PictureReader.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIScreen.h"

#include <QBuffer>
#include <QCache>
#include <QHash>
#include <QImageReader>
#include <cmath>

namespace {

// Decoded covers at row size are small; a few screens of them stay (cost in KiB).
constexpr qsizetype kCacheLimitKiB = 8 * 1024;

using CoverCache = QCache<QString, std::shared_ptr<UIImage>>;

CoverCache& coverCache() {
  static CoverCache cache(kCacheLimitKiB);
  return cache;
}

QString cacheKey(const QByteArray& bytes, const QSize& pixels) {
  return QStringLiteral("%1-%2-%3x%4").arg(qHash(bytes)).arg(bytes.size()).arg(pixels.width()).arg(pixels.height());
}

// The picture decoded at `pixels`: the reader scales while it decodes where the format allows it.
QImage decodedAt(const QByteArray& bytes, const QSize& pixels) {
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  if (!PictureReader::isAcceptable(reader.size())) return {};
  reader.setScaledSize(pixels);
  return reader.read();
}

}  // namespace

std::shared_ptr<UIImage> VLStoredCover::image(const QByteArray& bytes, const CGSize& size) {
  if (bytes.isEmpty() || size.isEmpty()) return nullptr;
  const double scale = UIScreen::mainScreen().scale();
  const QSize pixels(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)));
  const QString key = cacheKey(bytes, pixels);
  if (auto* cached = coverCache().object(key)) return *cached;
  const QImage decoded = decodedAt(bytes, pixels);
  if (decoded.isNull()) return nullptr;
  auto cover = UIImage::imageWithQImage(decoded, scale);
  coverCache().insert(key, new std::shared_ptr<UIImage>(cover), std::max<qsizetype>(1, decoded.sizeInBytes() / 1024));
  return cover;
}

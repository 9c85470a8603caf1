/*
 * Decodes cover pictures in the background and remembers the results. Both entry points build the
 * same key from the bytes and the pixel size, so what load stores is what cached finds. load
 * passes the bytes through the decoding lanes and returns to the main queue to fill the cache and
 * call done.
 */
#include "VLStoredCover.h"

#include "Foundation/PictureReader.h"
#include "Foundation/RunLoop.h"
#include "Network/PictureDecodingLanes.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIScreen.h"

#include <QCache>
#include <QHash>
#include <cmath>

namespace {

// Decoded covers at row size are small; a few screens of them stay (cost in KiB).
constexpr qsizetype kCacheLimitKiB = 8 * 1024;

using CoverCache = QCache<QString, std::shared_ptr<UIImage>>;

CoverCache& coverCache() {
  static CoverCache cache(kCacheLimitKiB);
  return cache;
}

// A heavy cover waits in its own lane, so that the covers of the other rows keep coming.
PictureDecodingLanes& lanes() {
  static auto* shared = new PictureDecodingLanes;
  return *shared;
}

QSize pixelsFor(const CGSize& size) {
  const double scale = UIScreen::mainScreen().scale();
  // Rounding up keeps a fractional size covered: 33.5 points at scale 3 are 100.5 pixels and
  // become 101.
  return QSize(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)));
}

QString cacheKey(const QByteArray& bytes, const QSize& pixels) {
  return QStringLiteral("%1-%2-%3x%4").arg(qHash(bytes)).arg(bytes.size()).arg(pixels.width()).arg(pixels.height());
}

}  // namespace

std::shared_ptr<UIImage> VLStoredCover::cached(const QByteArray& bytes, const CGSize& size) {
  if (bytes.isEmpty() || size.isEmpty()) return nullptr;
  // QCache has no locking and load inserts on the main queue, so this lookup belongs on the main
  // thread too.
  auto* cover = coverCache().object(cacheKey(bytes, pixelsFor(size)));
  return cover ? *cover : nullptr;
}

void VLStoredCover::load(const QByteArray& bytes, const CGSize& size, Done done) {
  if (bytes.isEmpty() || size.isEmpty()) {
    // Posting even this immediate answer means done does not run inside the call to load.
    RunLoop::main().post([done = std::move(done)] { done(nullptr); });
    return;
  }
  const QSize pixels = pixelsFor(size);
  lanes().add([bytes] { return bytes; },
              [pixels, done = std::move(done)](const QByteArray& picture, const PictureHeader& header) {
                QImage decoded = PictureReader::read(picture, header, pixels);
                RunLoop::main().post([key = cacheKey(picture, pixels), decoded = std::move(decoded), done] {
                  if (decoded.isNull()) return done(nullptr);
                  auto cover = UIImage::imageWithQImage(decoded, UIScreen::mainScreen().scale());
                  // The cache owns the allocated pointer and deletes it on eviction, while the
                  // local cover keeps the image alive for done. The cost is at least 1, so tiny
                  // pictures count as well.
                  coverCache().insert(key, new std::shared_ptr<UIImage>(cover),
                                      std::max<qsizetype>(1, decoded.sizeInBytes() / 1024));
                  done(cover);
                });
              });
}

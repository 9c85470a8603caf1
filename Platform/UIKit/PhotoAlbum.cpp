/*
 * Lists the pictures of an album folder, makes square thumbnails of them and saves new photos
 * there. A thumbnail is looked up in memory, then as a PNG in the caches directory, and only then
 * made from the picture; what is found or made is kept in memory. Direct calls and the prefetching
 * worker share this path and the mutex-guarded memory.
 */
#include "PhotoAlbum.h"

#include "Foundation/PictureReader.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"
#include "Foundation/Settings.h"

#include "ThumbnailPrefetcher.h"

#include <QCache>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <algorithm>
#include <mutex>

namespace {

constexpr double kJPEGQuality = 0.9;
constexpr int kThumbnailsInMemory = 400;

// The main thread and the prefetching worker both read and fill it.
struct ThumbnailMemory {
  std::mutex mutex;
  // The limit counts thumbnails, as each is inserted at the default cost of 1. The cache owns the
  // heap-allocated shared_ptr, not the image alone, so evicting an entry leaves images in use
  // alive.
  QCache<QString, std::shared_ptr<UIImage>> cache{kThumbnailsInMemory};

  std::shared_ptr<UIImage> find(const QString& key) {
    std::lock_guard lock(mutex);
    auto* found = cache.object(key);
    // The pointer is copied while the lock is held, because another thread's insert could evict
    // the entry straight afterwards.
    return found ? *found : nullptr;
  }
  void keep(const QString& key, const std::shared_ptr<UIImage>& thumbnail) {
    std::lock_guard lock(mutex);
    cache.insert(key, new std::shared_ptr<UIImage>(thumbnail));
  }
  void clear() {
    std::lock_guard lock(mutex);
    cache.clear();
  }
};

ThumbnailMemory& memory() {
  static ThumbnailMemory shared;
  return shared;
}

// Made after the memory it fills, so gone before it; stopped before the application object goes.
ThumbnailPrefetcher* prefetcher() {
  static ThumbnailPrefetcher* shared = [] {
    memory();
    static ThumbnailPrefetcher made;
    qAddPostRoutine([] { made.cancel(); });
    return &made;
  }();
  return shared;
}

QStringList pictureFilters() {
  return {"*.jpg", "*.jpeg", "*.png", "*.gif", "*.bmp", "*.webp", "*.JPG", "*.JPEG", "*.PNG"};
}

QImage squareCut(const QImage& image, int pixels) {
  // The shorter side is scaled to the wanted size and the excess of the longer one cut off evenly:
  // 400 x 300 at 100 pixels becomes 133 x 100, then loses 16 columns on the left and 17 on the
  // right.
  const QImage scaled = image.scaled(pixels, pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  return scaled.copy((scaled.width() - pixels) / 2, (scaled.height() - pixels) / 2, pixels, pixels);
}

}  // namespace

QString PhotoAlbum::directory() {
  const QString configured = Settings::stringValue(QStringLiteral("photoAlbumFolder"));
  if (!configured.isEmpty()) return QDir::cleanPath(QDir::fromNativeSeparators(configured));
  return QDir(Sandbox::root()).filePath(QStringLiteral("Photos"));
}

QStringList PhotoAlbum::picturePaths() {
  QFileInfoList infos = QDir(directory()).entryInfoList(pictureFilters(), QDir::Files | QDir::Readable);
  std::sort(infos.begin(), infos.end(), [](const QFileInfo& a, const QFileInfo& b) {
    const QDateTime ta = a.lastModified(), tb = b.lastModified();
    // Newest first; equal times fall back to the file name so that the order stays the same
    // between calls.
    return ta != tb ? ta > tb : a.fileName() < b.fileName();
  });
  QStringList paths;
  for (const QFileInfo& info : infos) paths.append(info.absoluteFilePath());
  return paths;
}

QString PhotoAlbum::thumbnailCachePath(const QString& cachesDirectory, const QString& path, int pixels) {
  const QFileInfo info(path);
  // Size and modification time are part of the key, so a changed picture gets a new cache name and
  // its old thumbnail is no longer found. The pixel size keeps thumbnails of different sizes
  // apart.
  const QByteArray version = (info.absoluteFilePath() + '|' + QString::number(info.size()) + '|' +
                              QString::number(info.lastModified().toMSecsSinceEpoch()) + '|' + QString::number(pixels))
                                 .toUtf8();
  const QString name = QString::fromLatin1(QCryptographicHash::hash(version, QCryptographicHash::Sha1).toHex());
  return QDir(cachesDirectory).filePath(QStringLiteral("PhotoThumbnails/") + name + ".png");
}

std::shared_ptr<UIImage> PhotoAlbum::thumbnail(const QString& path, int pixels) {
  return pixels > 0 ? loadThumbnail(Sandbox::cachesDirectory(), path, pixels) : nullptr;
}

// Runs on the main thread and on the worker. The memory's lock is not held while loading, so both
// may make the same thumbnail at once; the later one kept replaces the earlier.
std::shared_ptr<UIImage> PhotoAlbum::loadThumbnail(const QString& cachesDirectory, const QString& path, int pixels) {
  const QString cachePath = thumbnailCachePath(cachesDirectory, path, pixels);
  if (auto remembered = memory().find(cachePath)) return remembered;
  QImage image(cachePath);
  // A cached file that is absent or cannot be decoded gives a null image, and the thumbnail is
  // made afresh.
  if (image.isNull()) {
    // Upright: photos carry their camera's orientation.
    const QImage full = PictureReader::readFile(path, QSize(pixels, pixels));
    // Failures are not remembered, so the next request tries the picture again.
    if (full.isNull()) return nullptr;
    image = squareCut(full, pixels);
    // A thumbnail that cannot be stored is drawn again next time; nothing else depends on it. A sandbox that has
    // gone meanwhile (a late prefetch) is not made again.
    if (QFileInfo::exists(cachesDirectory) && QDir().mkpath(QFileInfo(cachePath).path())) {
      QSaveFile file(cachePath);
      // Committing only after a complete save keeps a half-written PNG from being found under the
      // cache name.
      if (file.open(QIODevice::WriteOnly) && image.save(&file, "PNG")) file.commit();
    }
  }
  auto thumbnail = UIImage::imageWithQImage(image);
  memory().keep(cachePath, thumbnail);
  return thumbnail;
}

void PhotoAlbum::prefetchThumbnails(const QStringList& paths, int pixels) {
  if (pixels <= 0 || paths.isEmpty() || !QCoreApplication::instance()) return;
  // The caches directory is looked up here and captured by value, so queued work keeps to the
  // directory that was current at the request.
  prefetcher()->request(paths, [caches = Sandbox::cachesDirectory(), pixels](const QString& path) {
    loadThumbnail(caches, path, pixels);
  });
}

void PhotoAlbum::stopPrefetching() { prefetcher()->cancel(); }

void PhotoAlbum::clearThumbnailMemory() {
  // Prefetching is stopped first, since a load finishing later could put thumbnails back into the
  // cleared memory.
  stopPrefetching();
  memory().clear();
}

// Returns an empty string on success and otherwise a message saying what failed.
QString PhotoAlbum::saveImage(const std::shared_ptr<UIImage>& image) {
  if (!image || image->qImage().isNull()) return QStringLiteral("No image to save");
  const QByteArray bytes = UIImageJPEGRepresentation(image, kJPEGQuality);
  if (bytes.isEmpty()) return QStringLiteral("The picture could not be encoded");
  const QString dir = directory();
  if (!QDir().mkpath(dir)) return QStringLiteral("Could not make the album folder %1").arg(dir);
  const QString stamp = RunLoop::main().currentDate().toString(QStringLiteral("yyyyMMdd_HHmmss"));
  QString path;
  // The stamp is exact to the second, so further saves within the same second get "_1", "_2" and
  // so on until a name is free.
  for (int n = 0;; ++n) {
    path = QDir(dir).filePath(QStringLiteral("IMG_%1%2.jpg").arg(stamp, n ? QStringLiteral("_%1").arg(n) : QString()));
    if (!QFileInfo::exists(path)) break;
  }
  // The bytes go to a temporary file renamed into place on commit; any failure removes it.
  QSaveFile file(path);
  // A short write counts as a failure too, so a truncated photo is never committed.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    // The reason is taken before cancelling, while it still describes the step that failed.
    const QString reason = file.errorString();
    file.cancelWriting();
    return QStringLiteral("Could not write the photo: %1").arg(reason);
  }
  return {};
}

#pragma once
// Loads pictures by URL for image views: decoded images in a memory cache of at most 96 MiB, the downloaded bytes
// in a disk cache in Library/Caches (the settings screen's cache clearing empties it with the rest of the folder).
// However many views ask for one URL at once, at whatever sizes, it is downloaded once. Completions always arrive
// later on the main queue, never inside loadImage; a view reused for another URL cancels its token so that the old
// picture cannot reach it. Pictures are decoded off the main thread at about the size they are shown (PictureReader:
// one past its bounds fails without being decoded), heavy ones in a lane of their own (PictureDecodingLanes), and
// downloads wait behind the screens' own requests.

#include "Foundation/NSError.h"
#include "Foundation/TestResetKey.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class ImageDownloader {
public:
  // On failure the image is null and the error says why (NSURLErrorDomain codes, or the HTTP status).
  using Completion = std::function<void(const QImage& image, const NSError& error, bool fromCache)>;
  // The share of the download received so far, 0 to 1 (0 while the size is unknown).
  using Progress = std::function<void(double fraction)>;
  using Token = quint64;

  static ImageDownloader& shared();
  // A downloader whose disk cache is `directory`; an empty one means the folder of the shared downloader under
  // Library/Caches, looked up at each use so that it follows the sandbox.
  explicit ImageDownloader(const QString& directory = {});
  ~ImageDownloader();
  ImageDownloader(const ImageDownloader&) = delete;
  ImageDownloader& operator=(const ImageDownloader&) = delete;

  // Only http and https addresses are loaded; any other scheme fails with NSURLErrorUnsupportedURL. `shownPixels`
  // is the size the picture is drawn at on the device; none decodes it at PictureReader's bound alone. A picture
  // that does not decode, or passes the pixel bound, fails with NSURLErrorCannotDecodeContentData.
  Token loadImage(const QUrl& url, Completion completion, Progress progress = {}, const QSize& shownPixels = {});
  // The completion of `token` will not run; the download itself goes on and fills the caches.
  void cancel(Token token);

  // Synchronous looks into the caches, for views that show a cached picture at once: the picture as decoded for
  // that size shown, and whether the file is on disk (loadImage then reads it without a download).
  QImage imageFromMemoryCache(const QUrl& url, const QSize& shownPixels = {}) const;
  bool diskImageExists(const QUrl& url) const;

  void clearMemory();
  // Removes the disk cache in the background; `completion` runs on the main queue when it is gone.
  void clearDisk(std::function<void()> completion = {});
  // Bytes in the disk cache.
  qint64 diskSize() const;
  QString diskCacheDirectory() const;

  // Files older than this many seconds count as absent and are downloaded again; a week by default.
  double maxCacheAge() const;
  void setMaxCacheAge(double seconds);

  // Seconds before a download gives up, on the run loop's clock.
  double timeoutInterval() const;
  void setTimeoutInterval(double seconds);

  // Forgets the downloads in flight, their waiters and the memory cache, keeping the settings: a fresh start
  // for a test case whose run loop dropped the earlier case's pending reports.
  void reset(TestResetKey);

private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

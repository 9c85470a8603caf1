#pragma once
// Loads pictures by URL for image views: decoded images in a memory cache, the downloaded bytes in a disk cache
// in Library/Caches (the settings screen's cache clearing empties it with the rest of the folder). However many
// views ask for one URL at once, it is downloaded once. Completions always arrive later on the main queue, never
// inside loadImage; a view reused for another URL cancels its token so that the old picture cannot reach it.

#include "Foundation/NSError.h"
#include "Foundation/TestResetKey.h"

#include <QImage>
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

  // Only http and https addresses are loaded; any other scheme fails with NSURLErrorUnsupportedURL.
  Token loadImage(const QUrl& url, Completion completion, Progress progress = {});
  // The completion of `token` will not run; the download itself goes on and fills the caches.
  void cancel(Token token);

  // Synchronous looks into the caches, for views that show a cached picture at once. The disk look decodes the
  // file and keeps the image in memory.
  QImage imageFromMemoryCache(const QUrl& url) const;
  QImage imageFromDiskCache(const QUrl& url);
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

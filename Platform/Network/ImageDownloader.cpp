#include "ImageDownloader.h"

#include "Foundation/Dispatch.h"
#include "Foundation/PictureReader.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"
#include "Foundation/WeakSelf.h"
#include "HTTPAccessPool.h"
#include "NetAccessBackend.h"
#include "NetAccessLoader.h"
#include "PictureDecodingLanes.h"
#include "URLError.h"
#include "WebAddress.h"

#include <QCache>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

namespace {

const QString kFolderName = QStringLiteral("com.vorla.imagecache");
// Decoded images are large; a bounded memory cache keeps a long feed from growing without end (cost in KiB).
constexpr int kMemoryLimitKiB = 96 * 1024;
// Sizes shown are rounded up to this many pixels, so that views of nearly one size share their decoded picture.
constexpr int kShownStep = 64;

QString keyFor(const QUrl& url) { return url.toString(QUrl::FullyEncoded); }

QString fileNameFor(const QString& key) {
  return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Md5).toHex());
}

int roundedUp(int pixels) { return pixels <= 0 ? 0 : (pixels + kShownStep - 1) / kShownStep * kShownStep; }

QSize shownStep(const QSize& shown) {
  if (shown.isEmpty()) return {};
  return QSize(roundedUp(shown.width()), roundedUp(shown.height()));
}

// One URL shown at one size: a picture decoded for a thumbnail is not the one a full-screen viewer wants.
QString memoryKeyFor(const QString& key, const QSize& shown) {
  if (shown.isEmpty()) return key;
  return key + QStringLiteral("#%1x%2").arg(shown.width()).arg(shown.height());
}

// Files past their age are removed so that they are fetched afresh.
bool isFresh(const QString& path, double maxAge) {
  const QFileInfo info(path);
  if (!info.exists()) return false;
  if (info.lastModified().msecsTo(QDateTime::currentDateTime()) <= qint64(maxAge * 1000.0)) return true;
  QFile::remove(path);
  return false;
}

QByteArray readFresh(const QString& path, double maxAge) {
  if (!isFresh(path, maxAge)) return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

NSError urlError(qint64 code, const QString& description, const QUrl& url) {
  return NSError(NSURLErrorDomain, code,
                 {{NSLocalizedDescriptionKey, description}, {NSURLErrorFailingURLStringErrorKey, url.toString()}});
}

NSError errorForExchange(const HTTPExchange& exchange, bool timedOut) {
  const QUrl url = exchange.requestURL();
  if (timedOut) return urlError(NSURLErrorTimedOut, QStringLiteral("The request timed out."), url);
  const int status = exchange.statusCode().value_or(0);
  if (status >= 400) {
    return urlError(NSURLErrorBadServerResponse, QStringLiteral("HTTP status %1").arg(status), url);
  }
  switch (TransportError(exchange.error())) {
    case TransportError::NoError: return {};
    case TransportError::HostNotFound: return urlError(NSURLErrorCannotFindHost, exchange.errorString(), url);
    case TransportError::ConnectionRefused:
      return urlError(NSURLErrorCannotConnectToHost, exchange.errorString(), url);
    case TransportError::RemoteHostClosed:
      return urlError(NSURLErrorNetworkConnectionLost, exchange.errorString(), url);
    case TransportError::ProtocolUnknown: return urlError(NSURLErrorUnsupportedURL, exchange.errorString(), url);
    default: return urlError(NSURLErrorUnknown, exchange.errorString(), url);
  }
}

}  // namespace

struct ImageDownloader::Impl : std::enable_shared_from_this<Impl> {
  struct Waiter {
    Token token;
    Completion completion;
    Progress progress;
  };
  // One URL wanted at one size shown (keyed as the memory cache is); its file is the URL's.
  struct Pending {
    QUrl url;
    QString fileKey;
    QSize shown;
    std::vector<Waiter> waiters;
    std::unique_ptr<HTTPExchange> exchange;
    Subscription timeout;
    // The same URL wanted at other sizes meanwhile: they wait for this entry's look on disk or download and take
    // its file or bytes instead of one of their own.
    std::vector<QString> followers;
    // Between the download's start and its exchange's end: outstanding work of the run loop.
    bool downloading = false;
    bool timedOut = false;
  };

  QString fixedDirectory;
  double timeoutInterval = 60.0;
  double maxCacheAge = 7 * 24 * 3600.0;
  QCache<QString, QImage> memory{kMemoryLimitKiB};
  std::map<QString, Pending> pending;
  // The URL's file key to the pending entry that looks on disk for it or downloads it.
  std::map<QString, QString> leaderOfFile;
  std::unordered_map<Token, QString> liveTokens;
  Token nextToken = 1;
  // Off the main thread, a few at a time, so that a page of large pictures neither holds the screen nor holds
  // all of their rows at once, nor holds back the small ones.
  PictureDecodingLanes decoding;

  ~Impl() {
    for (auto& [key, entry] : pending) {
      if (!entry.downloading) continue;
      if (entry.exchange) {
        entry.exchange->disconnectHandlers();
        entry.exchange->abort();
        entry.exchange.reset();
      }
      entry.timeout.reset();
      RunLoop::main().endExternalWork();
    }
  }

  QString directory() const {
    if (!fixedDirectory.isEmpty()) return fixedDirectory;
    return Sandbox::cachesDirectory() + '/' + kFolderName;
  }
  QString pathFor(const QString& fileKey) const { return directory() + '/' + fileNameFor(fileKey); }

  void remember(const QString& key, const QImage& image) {
    memory.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
  }

  void deliverLater(Token token, const QImage& image, const NSError& error, bool fromCache, Completion completion) {
    const auto weak = weakSelf(this);
    RunLoop::main().post([weak, token, image, error, fromCache, completion = std::move(completion)] {
      auto self = weak.lock();
      if (!self || self->liveTokens.erase(token) == 0) return;
      completion(image, error, fromCache);
    });
  }

  void finish(const QString& key, const QImage& image, const NSError& error, bool fromCache) {
    auto found = pending.find(key);
    if (found == pending.end()) return;
    std::vector<Waiter> waiters = std::move(found->second.waiters);
    pending.erase(found);
    for (auto& waiter : waiters) {
      if (liveTokens.erase(waiter.token) == 0) continue;
      waiter.completion(image, error, fromCache);
    }
  }

  // Reads the picture's bytes with `read` and decodes them for `shown` on the decoding lanes, where `keep` runs with
  // the bytes of a picture that decoded; then `done` with the picture on the main queue while this state lives.
  void decode(std::function<QByteArray()> read, const QSize& shown, std::function<void(const QByteArray&)> keep,
              std::function<void(Impl& self, const QImage& image)> done) {
    decoding.add(std::move(read), [weak = weakSelf(this), shown, keep = std::move(keep), done = std::move(done)](
                                      const QByteArray& bytes, const PictureHeader& header) {
      QImage image = PictureReader::read(bytes, header, shown);
      if (!image.isNull() && keep) keep(bytes);
      RunLoop::main().post([weak, done, image = std::move(image)] {
        if (auto self = weak.lock()) done(*self, image);
      });
    });
  }

  // The file is read on the loop's next turn: a launch draws its first frame before any cached picture could
  // arrive, so their decoding does not compete with that frame for the processor and memory.
  void lookOnDisk(const QString& key) {
    // The guard ends the outstanding-work count whether the read runs or the loop drops it (a reset).
    RunLoop::main().beginExternalWork();
    auto guard = std::shared_ptr<void>(nullptr, [](void*) { RunLoop::main().endExternalWork(); });
    RunLoop::main().post([weak = weakSelf(this), key, guard]() mutable {
      if (auto self = weak.lock()) self->readFromDisk(key);
      guard.reset();
    });
  }

  void readFromDisk(const QString& key) {
    const auto found = pending.find(key);
    if (found == pending.end()) return;
    const QString path = pathFor(found->second.fileKey);
    const double maxAge = maxCacheAge;
    const QSize shown = found->second.shown;
    decode([path, maxAge] { return readFresh(path, maxAge); }, shown, {},
           [key, path](Impl& self, const QImage& image) {
             if (!self.pending.count(key)) return;
             if (image.isNull()) {
               // A corrupt file is replaced by a fresh download.
               QFile::remove(path);
               self.download(key);
               return;
             }
             self.remember(key, image);
             const std::vector<QString> followers = self.takeFollowers(key);
             self.finish(key, image, {}, true);
             // The file is there: each reads it at its own size.
             for (const QString& follower : followers) self.lookOnDisk(follower);
           });
  }

  // The time-out counts from here, also while the network plugin is still being opened.
  void download(const QString& key) {
    auto& entry = pending.at(key);
    entry.downloading = true;
    RunLoop::main().beginExternalWork();
    const auto weak = weakSelf(this);
    entry.timeout = RunLoop::main().schedule(timeoutInterval, TimerModes::Common, [weak, key] {
      if (auto self = weak.lock()) self->timedOut(key);
    });
    NetAccessLoader::whenOpen([weak, key](NetAccessBackend* backend) {
      if (auto self = weak.lock()) self->startExchange(key, backend);
    });
  }

  // A new entry for a URL that another entry is already fetching, at another size, waits for that one.
  bool followLeader(const QString& key, const Pending& entry) {
    const auto leader = leaderOfFile.find(entry.fileKey);
    if (leader == leaderOfFile.end() || leader->second == key) return false;
    const auto fetching = pending.find(leader->second);
    if (fetching == pending.end()) return false;
    fetching->second.followers.push_back(key);
    return true;
  }

  // Ends the entry's fetch for the URL: the entries that waited for it leave with its outcome.
  std::vector<QString> takeFollowers(const QString& key) {
    auto& entry = pending.at(key);
    const auto leader = leaderOfFile.find(entry.fileKey);
    if (leader != leaderOfFile.end() && leader->second == key) leaderOfFile.erase(leader);
    return std::exchange(entry.followers, {});
  }

  void finishAll(const QString& key, const std::vector<QString>& followers, const NSError& error) {
    finish(key, {}, error, false);
    for (const QString& follower : followers) finish(follower, {}, error, false);
  }

  void timedOut(const QString& key) {
    auto found = pending.find(key);
    if (found == pending.end() || !found->second.downloading) return;
    found->second.timedOut = true;
    // Aborting ends the exchange at once; one not started yet ends here.
    if (found->second.exchange) found->second.exchange->abort();
    else endDownload(key, nullptr);
  }

  void startExchange(const QString& key, NetAccessBackend* backend) {
    auto found = pending.find(key);
    if (found == pending.end() || !found->second.downloading || found->second.exchange) return;
    if (!backend) {
      RunLoop::main().endExternalWork();
      found->second.downloading = false;
      found->second.timeout.reset();
      finishAll(key, takeFollowers(key), URLError::moduleUnavailable(found->second.url));
      return;
    }
    HTTPExchangeRequest request;
    request.url = found->second.url;
    request.noLessSafeRedirects = true;
    request.background = true;
    const auto weak = weakSelf(this);
    HTTPExchange::Handlers handlers;
    handlers.progress = [weak, key](qint64 received, qint64 total) {
      if (auto self = weak.lock()) self->progressed(key, received, total);
    };
    handlers.finished = [weak, key] {
      if (auto self = weak.lock()) {
        auto found = self->pending.find(key);
        if (found != self->pending.end()) self->endDownload(key, std::move(found->second.exchange));
      }
    };
    found->second.exchange = HTTPAccessPool::mainThread(*backend)->start(request, std::move(handlers));
  }

  void progressed(const QString& key, qint64 received, qint64 total) {
    auto found = pending.find(key);
    if (found == pending.end()) return;
    const double fraction = total > 0 ? std::clamp(double(received) / double(total), 0.0, 1.0) : 0.0;
    std::vector<QString> keys = found->second.followers;
    keys.insert(keys.begin(), key);
    for (const QString& each : keys) {
      const auto entry = pending.find(each);
      if (entry == pending.end()) continue;
      for (const auto& waiter : std::vector<Waiter>(entry->second.waiters)) {
        if (waiter.progress && liveTokens.count(waiter.token)) waiter.progress(fraction);
      }
    }
  }

  // `exchange` is null for a download that timed out before its exchange started.
  void endDownload(const QString& key, std::unique_ptr<HTTPExchange> exchange) {
    RunLoop::main().endExternalWork();
    downloaded(key, exchange.get());
  }

  void downloaded(const QString& key, HTTPExchange* exchange) {
    auto& entry = pending.at(key);
    entry.timeout.reset();
    entry.downloading = false;
    const std::vector<QString> followers = takeFollowers(key);
    const NSError error = exchange ? errorForExchange(*exchange, entry.timedOut)
                                   : urlError(NSURLErrorTimedOut, QStringLiteral("The request timed out."), entry.url);
    if (!error.isNull()) {
      finishAll(key, followers, error);
      return;
    }
    const QByteArray data = exchange->readAll();
    decodeDownloaded(key, data, true);
    for (const QString& follower : followers) decodeDownloaded(follower, data, false);
  }

  void decodeDownloaded(const QString& key, const QByteArray& data, bool keepsFile) {
    const auto& entry = pending.at(key);
    const QString path = keepsFile ? pathFor(entry.fileKey) : QString();
    const QUrl url = entry.url;
    const QSize shown = entry.shown;
    // Only what decodes is kept: an error page must not come back as a cached picture.
    std::function<void(const QByteArray&)> keep;
    if (!path.isEmpty()) {
      keep = [path](const QByteArray& bytes) {
        if (!QDir().mkpath(QFileInfo(path).path())) return;
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) file.commit();
      };
    }
    decode(
        [data] { return data; }, shown, std::move(keep),
        [key, url](Impl& self, const QImage& image) {
          if (image.isNull()) {
            self.finish(key, {},
                        urlError(NSURLErrorCannotDecodeContentData,
                                 QStringLiteral("The data is no picture, or too large a one."), url),
                        false);
            return;
          }
          self.remember(key, image);
          self.finish(key, image, {}, false);
        });
  }
};

ImageDownloader& ImageDownloader::shared() {
  static ImageDownloader* instance = new ImageDownloader();
  return *instance;
}

ImageDownloader::ImageDownloader(const QString& directory) : impl_(std::make_shared<Impl>()) {
  impl_->fixedDirectory = directory;
}

ImageDownloader::~ImageDownloader() = default;

void ImageDownloader::reset(TestResetKey) {
  auto fresh = std::make_shared<Impl>();
  fresh->fixedDirectory = impl_->fixedDirectory;
  fresh->timeoutInterval = impl_->timeoutInterval;
  fresh->maxCacheAge = impl_->maxCacheAge;
  // The old state's destructor aborts its downloads without reporting them.
  impl_ = std::move(fresh);
}

ImageDownloader::Token ImageDownloader::loadImage(const QUrl& url, Completion completion, Progress progress,
                                                  const QSize& shownPixels) {
  auto& impl = *impl_;
  const Token token = impl.nextToken++;
  const QString fileKey = keyFor(url);
  const QSize shown = shownStep(shownPixels);
  const QString key = memoryKeyFor(fileKey, shown);
  impl.liveTokens.emplace(token, key);
  // Picture addresses come from pages: only the network is theirs to name, never the machine's files.
  if (!WebAddress::isFetchable(url)) {
    impl.deliverLater(token, {}, urlError(NSURLErrorUnsupportedURL, QStringLiteral("unsupported URL"), url), false,
                      std::move(completion));
    return token;
  }
  if (QImage* cached = impl.memory.object(key)) {
    impl.deliverLater(token, *cached, {}, true, std::move(completion));
    return token;
  }
  auto [entry, isNew] = impl.pending.try_emplace(key);
  entry->second.waiters.push_back({token, std::move(completion), std::move(progress)});
  if (isNew) {
    entry->second.url = url;
    entry->second.fileKey = fileKey;
    entry->second.shown = shown;
    if (!impl.followLeader(key, entry->second)) {
      impl.leaderOfFile[fileKey] = key;
      impl.lookOnDisk(key);
    }
  }
  return token;
}

void ImageDownloader::cancel(Token token) {
  auto found = impl_->liveTokens.find(token);
  if (found == impl_->liveTokens.end()) return;
  auto entry = impl_->pending.find(found->second);
  if (entry != impl_->pending.end()) {
    std::erase_if(entry->second.waiters, [token](const Impl::Waiter& waiter) { return waiter.token == token; });
  }
  impl_->liveTokens.erase(found);
}

QImage ImageDownloader::imageFromMemoryCache(const QUrl& url, const QSize& shownPixels) const {
  const QImage* cached = impl_->memory.object(memoryKeyFor(keyFor(url), shownStep(shownPixels)));
  return cached ? *cached : QImage();
}

bool ImageDownloader::diskImageExists(const QUrl& url) const {
  return isFresh(impl_->pathFor(keyFor(url)), impl_->maxCacheAge);
}

void ImageDownloader::clearMemory() { impl_->memory.clear(); }

void ImageDownloader::clearDisk(std::function<void()> completion) {
  const QString directory = impl_->directory();
  Dispatch::globalAsync<bool>([directory] { return QDir(directory).removeRecursively(); },
                              [completion = std::move(completion)](bool) {
                                if (completion) completion();
                              });
}

qint64 ImageDownloader::diskSize() const {
  qint64 total = 0;
  QDirIterator files(impl_->directory(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    files.next();
    total += files.fileInfo().size();
  }
  return total;
}

QString ImageDownloader::diskCacheDirectory() const { return impl_->directory(); }

double ImageDownloader::maxCacheAge() const { return impl_->maxCacheAge; }

void ImageDownloader::setMaxCacheAge(double seconds) { impl_->maxCacheAge = seconds; }

double ImageDownloader::timeoutInterval() const { return impl_->timeoutInterval; }

void ImageDownloader::setTimeoutInterval(double seconds) { impl_->timeoutInterval = seconds; }

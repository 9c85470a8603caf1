/*
 * Runs the downloader against a small HTTP server living on the test's own thread and a cache
 * folder that is new for each test. The server answers only while a test drives the main run loop,
 * so a test can hold replies back, ask again while a download is under way, and then let go. The
 * server's count of requests, together with the fromCache flag, tells a download from an answer
 * out of memory or off the disk. A second downloader over the same folder plays the part of a
 * relaunch, with the same files but empty memory.
 */
#include "Network/ImageDownloader.h"

#include "CraftedFiles.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <map>

namespace {

// A loopback HTTP server with fixed answers per path; it counts requests and can hold answers back.
class PictureServer {
public:
  struct Answer {
    int status = 200;
    QByteArray body;
  };

  PictureServer() {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
      // One signal may stand for several connections, so all that are pending are taken.
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
      }
    });
  }
  QUrl url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
  }
  void answer(const QString& path, Answer answer) { answers_[path] = std::move(answer); }
  // A path that was never asked for counts as 0; at() alone would throw for it.
  int requests(const QString& path) const { return counts_.count(path) ? counts_.at(path) : 0; }
  void hold(bool holding) {
    holding_ = holding;
    if (holding) return;
    // Letting go answers the held requests in the order they came, passing over sockets that were
    // destroyed in the meantime.
    for (auto& [socket, path] : held_) {
      if (socket) respond(socket, path);
    }
    held_.clear();
  }

private:
  void read(QTcpSocket* socket) {
    // The data may arrive before the request line is complete. It then stays in the socket's
    // buffer until the next readyRead.
    if (!socket->canReadLine()) return;
    const QList<QByteArray> requestLine = socket->readLine().split(' ');
    socket->readAll();
    // For "GET /a.png HTTP/1.1" the part at index 1 is "/a.png"; value() gives empty bytes if the
    // line has no such part.
    const QString path = requestLine.value(1);
    // Counted before the holding check, so a test can see that a request has arrived while its
    // answer is still kept back.
    ++counts_[path];
    if (holding_) {
      held_.push_back({socket, path});
      return;
    }
    respond(socket, path);
  }
  void respond(QTcpSocket* socket, const QString& path) {
    const Answer answer = answers_.count(path) ? answers_[path] : Answer{404, "not found"};
    socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + " X\r\nContent-Length: " +
                  QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n" + answer.body);
    // The socket closes only after the bytes written above have been sent.
    socket->disconnectFromHost();
  }

  QTcpServer server_;
  std::map<QString, Answer> answers_;
  std::map<QString, int> counts_;
  bool holding_ = false;
  std::vector<std::pair<QPointer<QTcpSocket>, QString>> held_;
};

QByteArray pngOfSize(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

struct DownloadOutcome {
  int calls = 0;
  QImage image;
  NSError error;
  bool fromCache = false;
};

class ImageDownloaderTest : public ::testing::Test {
protected:
  // The two pictures differ in size, so the size of a delivered image tells which address it came
  // from.
  void SetUp() override {
    server.answer("/a.png", {200, pngOfSize(30, 20)});
    server.answer("/b.png", {200, pngOfSize(8, 8)});
  }
  // The completion keeps a reference, so the outcome must outlive the request or the request must
  // be cancelled first.
  ImageDownloader::Completion into(DownloadOutcome& outcome) {
    return [&outcome](const QImage& image, const NSError& error, bool fromCache) {
      ++outcome.calls;
      outcome.image = image;
      outcome.error = error;
      outcome.fromCache = fromCache;
    };
  }
  // Also checks that the completion never runs inside loadImage(), even when the answer is already
  // in memory or the address is refused.
  DownloadOutcome load(ImageDownloader& downloader, const QUrl& url) {
    DownloadOutcome outcome;
    downloader.loadImage(url, into(outcome));
    EXPECT_EQ(outcome.calls, 0) << "completion ran inside loadImage";
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return outcome.calls > 0; }, 10.0));
    return outcome;
  }

  // The folder is declared before the downloader, whose initializer needs its path; members are
  // destroyed in reverse, so the folder goes last.
  QTemporaryDir caches;
  PictureServer server;
  ImageDownloader downloader{caches.path() + "/images"};
};

TEST_F(ImageDownloaderTest, ThreeRequestersShareOneDownloadThenTheMemoryCacheAnswers) {
  // Holding the answer makes the overlap certain: all three requests are made before the one
  // download can end.
  server.hold(true);
  DownloadOutcome first, second, third;
  downloader.loadImage(server.url("/a.png"), into(first));
  downloader.loadImage(server.url("/a.png"), into(second));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requests("/a.png") == 1; }));
  // A late asker joins the download in flight.
  downloader.loadImage(server.url("/a.png"), into(third));
  server.hold(false);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return first.calls && second.calls && third.calls; }));
  for (const DownloadOutcome* outcome : {&first, &second, &third}) {
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_TRUE(outcome->error.isNull());
    EXPECT_EQ(outcome->image.size(), QSize(30, 20));
    // Joining a download that is under way is not a cache hit, not even for the one who asked
    // last.
    EXPECT_FALSE(outcome->fromCache);
  }
  EXPECT_EQ(server.requests("/a.png"), 1);

  const DownloadOutcome again = load(downloader, server.url("/a.png"));
  EXPECT_TRUE(again.fromCache);
  EXPECT_EQ(again.image.size(), QSize(30, 20));
  EXPECT_EQ(downloader.imageFromMemoryCache(server.url("/a.png")).size(), QSize(30, 20));
  EXPECT_EQ(server.requests("/a.png"), 1);
}

// A thumbnail and a full view of one address at once: one download, or one look on disk, each decoded at its own
// size; a failure reaches both.
TEST_F(ImageDownloaderTest, OneAddressAskedAtTwoSizesAtOnceIsFetchedOnce) {
  server.answer("/gone.png", {404, "gone"});
  server.answer("/wide.png", {200, pngOfSize(1000, 500)});
  server.answer("/kept.png", {200, pngOfSize(1000, 500)});
  // Puts the picture on disk, after which memory is emptied. This is the one request counted for
  // "/kept.png"; the loop below must not add another.
  ASSERT_TRUE(load(downloader, server.url("/kept.png")).error.isNull());
  downloader.clearMemory();
  struct Case {
    QString path;
    int requests;
    bool fails;
  };
  for (const Case& c : {Case{"/wide.png", 1, false}, Case{"/gone.png", 1, true}, Case{"/kept.png", 1, false}}) {
    SCOPED_TRACE(c.path.toStdString());
    server.hold(true);
    DownloadOutcome small, large;
    double smallProgress = 0;
    downloader.loadImage(
        server.url(c.path), into(small), [&](double f) { smallProgress = f; }, QSize(200, 100));
    downloader.loadImage(server.url(c.path), into(large), {}, QSize(1000, 500));
    // The kept picture is read from disk and sends nothing, so there is no request to wait for.
    if (c.path != "/kept.png") {
      ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requests(c.path) == 1; }));
    }
    server.hold(false);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return small.calls && large.calls; }));
    EXPECT_EQ(server.requests(c.path), c.requests);
    EXPECT_EQ(small.error.isNull(), !c.fails);
    EXPECT_EQ(large.error.isNull(), !c.fails);
    if (c.fails) continue;
    EXPECT_EQ(small.fromCache, c.path == "/kept.png");
    if (c.path == "/wide.png") {
      EXPECT_EQ(smallProgress, 1.0);
    }
    // The small view asked for a width of 200. Anything up to 256 passes, far below the full 1000,
    // so the picture must have been reduced and not shared with the large view.
    EXPECT_LE(small.image.width(), 256);
    EXPECT_EQ(large.image.size(), QSize(1000, 500));
  }
}

TEST_F(ImageDownloaderTest, AnotherDownloaderWithTheSameCachesFindsThePictureOnDisk) {
  ASSERT_FALSE(load(downloader, server.url("/a.png")).fromCache);
  EXPECT_GT(downloader.diskSize(), 0);

  ImageDownloader relaunched(caches.path() + "/images");
  // Nothing is in the new downloader's memory yet, so the hit below can only come from the disk.
  EXPECT_TRUE(relaunched.imageFromMemoryCache(server.url("/a.png")).isNull());
  EXPECT_TRUE(relaunched.diskImageExists(server.url("/a.png")));
  const DownloadOutcome fromDisk = load(relaunched, server.url("/a.png"));
  EXPECT_TRUE(fromDisk.fromCache);
  EXPECT_EQ(fromDisk.image.size(), QSize(30, 20));
  EXPECT_EQ(server.requests("/a.png"), 1);
}

// The pictures of a page are outside input: an 8000 x 8000 one (a few hundred bytes claiming it) is decoded at
// the size its view covers, on another thread than the main one, and kept at that size; one past the pixel bound
// is refused from its header, without a row decoded, and neither is kept on disk.
TEST_F(ImageDownloaderTest, APictureIsDecodedOffTheMainThreadAtTheSizeShownAndOnePastTheBoundNotAtAll) {
  // The claimed sizes lie on either side of the bound: 8000 x 8000 is 64,000,000 pixels, while
  // 8193 x 8192 is 67,117,056.
  server.answer("/huge.jpg", {200, CraftedFiles::jpegClaimingSize(QSize(8000, 8000))});
  server.answer("/past.jpg", {200, CraftedFiles::jpegClaimingSize(QSize(8193, 8192))});
  // The reader warns of the scan's early end from the thread that decodes.
  static std::atomic<int> warningsOnMain;
  // Static because the handler is a plain function pointer, so its lambda cannot capture; atomic
  // because warnings may come from the decoding thread.
  static std::atomic<int> warningsElsewhere;
  warningsOnMain = 0;
  warningsElsewhere = 0;
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {
    ++(QThread::currentThread() == qApp->thread() ? warningsOnMain : warningsElsewhere);
  });
  const QSize shown(384, 384);
  DownloadOutcome huge;
  downloader.loadImage(server.url("/huge.jpg"), into(huge), {}, shown);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return huge.calls > 0; }, 10.0));
  // Taken before the second download, so that any later rise would mean some of the refused
  // picture was decoded.
  const int decodedElsewhere = warningsElsewhere;
  DownloadOutcome past;
  downloader.loadImage(server.url("/past.jpg"), into(past), {}, shown);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return past.calls > 0; }, 10.0));
  qInstallMessageHandler(previous);

  EXPECT_TRUE(huge.error.isNull());
  EXPECT_EQ(huge.image.size(), shown);
  EXPECT_GT(decodedElsewhere, 0) << "the decoder's warnings came from another thread";
  EXPECT_EQ(warningsOnMain, 0);
  // The lookup names the size as well, since what memory holds is the picture as decoded for that
  // view.
  EXPECT_EQ(downloader.imageFromMemoryCache(server.url("/huge.jpg"), shown).size(), shown);
  // The accepted picture does have an entry on disk; only the refused one below leaves none.
  EXPECT_TRUE(downloader.diskImageExists(server.url("/huge.jpg")));

  EXPECT_TRUE(past.image.isNull());
  EXPECT_EQ(past.error.code(), NSURLErrorCannotDecodeContentData);
  EXPECT_EQ(warningsElsewhere, decodedElsewhere) << "nothing of it was decoded";
  EXPECT_FALSE(downloader.diskImageExists(server.url("/past.jpg")));
}

TEST_F(ImageDownloaderTest, FailuresGiveAnErrorAndCacheNothing) {
  server.answer("/text.png", {200, "<html>not a picture</html>"});
  // The body is a proper picture, so only the status can be the reason for refusing it.
  server.answer("/gone.png", {404, pngOfSize(4, 4)});
  // A page's picture addresses must not read the machine's files nor smuggle pictures in.
  const QString localPicture = caches.path() + "/local.png";
  QFile local(localPicture);
  // A real picture too: refusing its file address must come from the scheme, not from a failed
  // decoding.
  ASSERT_TRUE(local.open(QIODevice::WriteOnly) && local.write(pngOfSize(4, 4)) > 0);
  local.close();
  struct Case {
    QUrl url;
    qint64 code;
  } cases[] = {
      {server.url("/gone.png"), NSURLErrorBadServerResponse},
      {server.url("/text.png"), NSURLErrorCannotDecodeContentData},
      {QUrl("http://127.0.0.1:1/closed.png"), NSURLErrorCannotConnectToHost},
      {QUrl(), NSURLErrorUnsupportedURL},
      {QUrl("ftp://example.com/x.png"), NSURLErrorUnsupportedURL},
      {QUrl::fromLocalFile(localPicture), NSURLErrorUnsupportedURL},
      {QUrl(QString::fromLatin1("data:image/png;base64," + pngOfSize(4, 4).toBase64())), NSURLErrorUnsupportedURL},
      {QUrl("myweb:picture.png"), NSURLErrorUnsupportedURL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url.toString().toStdString());
    const DownloadOutcome outcome = load(downloader, c.url);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.image.isNull());
    EXPECT_EQ(outcome.error.domain(), NSURLErrorDomain);
    EXPECT_EQ(outcome.error.code(), c.code);
    EXPECT_FALSE(downloader.diskImageExists(c.url));
  }
  EXPECT_TRUE(load(downloader, server.url("/gone.png")).error.localizedDescription().contains("404"));
  // A failure is not remembered: the next ask tries again.
  EXPECT_EQ(server.requests("/gone.png"), 2);
  EXPECT_EQ(downloader.diskSize(), 0);
}

TEST_F(ImageDownloaderTest, CancelledTokenGetsNothingWhileOthersDo) {
  DownloadOutcome reused, kept, other;
  const auto token = downloader.loadImage(server.url("/a.png"), into(reused));
  downloader.loadImage(server.url("/a.png"), into(kept));
  // The reused view now asks for another picture.
  downloader.cancel(token);
  downloader.loadImage(server.url("/b.png"), into(reused));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return kept.calls && reused.calls; }));
  RunLoop::main().runFor(1.0);
  // Both of its requests write to this outcome; had the cancelled one still answered, the count
  // would be 2.
  EXPECT_EQ(reused.calls, 1);
  EXPECT_EQ(reused.image.size(), QSize(8, 8));
  EXPECT_EQ(kept.image.size(), QSize(30, 20));

  // Cancelling a memory hit before its completion runs drops it too.
  const auto hit = downloader.loadImage(server.url("/a.png"), into(other));
  downloader.cancel(hit);
  RunLoop::main().runFor(1.0);
  EXPECT_EQ(other.calls, 0);
}

TEST_F(ImageDownloaderTest, ClearingMemoryThenDiskSendsTheNextAskBackToTheServer) {
  ASSERT_FALSE(load(downloader, server.url("/a.png")).fromCache);
  downloader.clearMemory();
  EXPECT_TRUE(downloader.imageFromMemoryCache(server.url("/a.png")).isNull());
  // Memory is empty and the request count stays at 1, so this answer comes from the disk.
  EXPECT_TRUE(load(downloader, server.url("/a.png")).fromCache);
  EXPECT_EQ(server.requests("/a.png"), 1);

  bool cleared = false;
  downloader.clearDisk([&] { cleared = true; });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return cleared; }));
  EXPECT_EQ(downloader.diskSize(), 0);
  // The read from disk has put the picture back in memory, so memory must be cleared again or it
  // would answer in place of the server.
  downloader.clearMemory();
  const DownloadOutcome fresh = load(downloader, server.url("/a.png"));
  EXPECT_FALSE(fresh.fromCache);
  EXPECT_EQ(fresh.image.size(), QSize(30, 20));
  EXPECT_EQ(server.requests("/a.png"), 2);
  EXPECT_GT(downloader.diskSize(), 0);
}

TEST_F(ImageDownloaderTest, CorruptDiskEntryIsDownloadedAgain) {
  ASSERT_FALSE(load(downloader, server.url("/a.png")).fromCache);
  const QStringList files = QDir(downloader.diskCacheDirectory()).entryList(QDir::Files);
  // Exactly one file, so the first in the list is surely this picture's entry.
  ASSERT_EQ(files.size(), 1);
  QFile file(downloader.diskCacheDirectory() + '/' + files.first());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("garbage");
  file.close();

  // A new downloader is needed because the first still has the picture in memory and would never
  // look at the damaged file. An entry that cannot be decoded must count as a miss, which is why
  // the server is asked a second time.
  ImageDownloader relaunched(caches.path() + "/images");
  const DownloadOutcome outcome = load(relaunched, server.url("/a.png"));
  EXPECT_FALSE(outcome.fromCache);
  EXPECT_EQ(outcome.image.size(), QSize(30, 20));
  EXPECT_EQ(server.requests("/a.png"), 2);
}

TEST_F(ImageDownloaderTest, ProgressRisesToTheWholeBeforeTheCompletion) {
  std::vector<double> fractions;
  DownloadOutcome outcome;
  downloader.loadImage(server.url("/a.png"), into(outcome), [&](double fraction) {
    // Runs for each step of progress, so a fraction reported after the completion would fail here.
    EXPECT_EQ(outcome.calls, 0);
    fractions.push_back(fraction);
  });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return outcome.calls > 0; }));
  ASSERT_FALSE(fractions.empty());
  // Equal neighbours count as sorted: progress may repeat a value but not fall back.
  EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end()));
  EXPECT_DOUBLE_EQ(fractions.back(), 1.0);
}

TEST_F(ImageDownloaderTest, FilesPastTheirAgeAreDownloadedAgain) {
  ASSERT_FALSE(load(downloader, server.url("/a.png")).fromCache);
  const QStringList files = QDir(downloader.diskCacheDirectory()).entryList(QDir::Files);
  ASSERT_EQ(files.size(), 1);
  QFile file(downloader.diskCacheDirectory() + '/' + files.first());
  // The file must be open for its time to be set, and ReadWrite leaves its content as it is.
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // Age is judged by the modification time. Eight days is past the default of 7 and well within
  // the 30 set below, so the same file is fresh for one downloader and stale for the other.
  ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-8), QFileDevice::FileModificationTime));
  file.close();

  ImageDownloader lenient(caches.path() + "/images");
  lenient.setMaxCacheAge(30 * 24 * 3600.0);
  // Using the entry does not renew it: the downloader made next still finds it too old.
  EXPECT_TRUE(load(lenient, server.url("/a.png")).fromCache);

  ImageDownloader relaunched(caches.path() + "/images");
  EXPECT_EQ(relaunched.maxCacheAge(), 7 * 24 * 3600.0);
  EXPECT_FALSE(relaunched.diskImageExists(server.url("/a.png")));
  EXPECT_FALSE(load(relaunched, server.url("/a.png")).fromCache);
  EXPECT_EQ(server.requests("/a.png"), 2);
}

TEST_F(ImageDownloaderTest, SilentServerTimesOutOnTheRunLoopClock) {
  downloader.setTimeoutInterval(5.0);
  server.hold(true);
  DownloadOutcome outcome;
  downloader.loadImage(server.url("/a.png"), into(outcome));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server.requests("/a.png") == 1; }));
  RunLoop::main().runFor(4.0);
  EXPECT_EQ(outcome.calls, 0);
  // Together with the 4 s above this makes at least 5.5 s since the request, past the interval of
  // 5.
  RunLoop::main().runFor(1.5);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return outcome.calls > 0; }, 1.0));
  EXPECT_EQ(outcome.error.code(), NSURLErrorTimedOut);
  EXPECT_TRUE(outcome.image.isNull());
}

TEST_F(ImageDownloaderTest, SharedDownloaderKeepsItsFilesUnderLibraryCaches) {
  // The slash at the end keeps a neighbouring folder whose name merely starts the same from
  // passing.
  EXPECT_TRUE(ImageDownloader::shared().diskCacheDirectory().startsWith(Sandbox::cachesDirectory() + '/'));
}

}  // namespace

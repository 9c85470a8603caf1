#include "SynchronousRequest.h"

#include "URLError.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>
#include <memory>

namespace {

SynchronousRequest::Result exchange(const QUrl& url, double timeoutInterval) {
  SynchronousRequest::Result result;
  QNetworkAccessManager manager;
  QNetworkRequest request(url);
  std::unique_ptr<QNetworkReply> reply(manager.get(request));
  QEventLoop loop;
  bool timedOut = false;
  // Real time on this private thread: the caller is blocked, so the run loop's clock cannot move.
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    loop.quit();
  });
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  timer.start(int(qBound(0.0, timeoutInterval * 1000.0, 2.0e9)));
  if (!reply->isFinished()) loop.exec();
  if (timedOut && !reply->isFinished()) {
    QObject::disconnect(reply.get(), nullptr, &loop, nullptr);
    reply->abort();
    result.error = URLError::timedOut(url);
    return result;
  }
  result.response = HTTPResponse::fromReply(*reply);
  result.data = result.response.data();
  if (reply->error() != QNetworkReply::NoError && !URLError::hasHTTPAnswer(*reply)) {
    result.error = URLError::fromNetworkError(reply->error(), url);
  }
  return result;
}

}  // namespace

SynchronousRequest::Result SynchronousRequest::sendSynchronousRequest(const QUrl& url, double timeoutInterval) {
  if (!url.isValid() || url.scheme().isEmpty()) {
    Result result;
    result.error = URLError::make(NSURLErrorBadURL, QStringLiteral("bad URL"), url);
    return result;
  }
  Result result;
  std::unique_ptr<QThread> thread(QThread::create([&] { result = exchange(url, timeoutInterval); }));
  thread->start();
  thread->wait();
  return result;
}

std::optional<QByteArray> SynchronousRequest::dataWithContentsOfURL(const QUrl& url) {
  Result result = sendSynchronousRequest(url);
  if (!result.succeeded()) return std::nullopt;
  const int status = result.response.statusCode();
  if (result.response.isValid() && (status < 200 || status > 299)) return std::nullopt;
  return result.data;
}

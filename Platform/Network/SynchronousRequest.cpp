/*
 * Checks the address and opens the network backend on the calling thread, then runs one exchange
 * in an event loop on a temporary thread. A bad address or a missing backend returns before any
 * thread is made. The temporary thread writes the result and the caller reads it only after
 * wait(), so no lock is needed.
 */
#include "SynchronousRequest.h"

#include "NetAccessBackend.h"
#include "NetAccessLoader.h"
#include "URLError.h"
#include "WebAddress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <memory>

namespace {

// The handlers and the timer only set flags and quit the loop; the outcome is judged once the loop
// has ended.
SynchronousRequest::Result exchange(NetAccessBackend& backend, const QUrl& url, double timeoutInterval) {
  SynchronousRequest::Result result;
  // Declared before the exchange, so it is released after it.
  const std::shared_ptr<HTTPAccess> access = backend.makeHTTPAccess();
  HTTPExchangeRequest request;
  request.url = url;
  QEventLoop loop;
  HTTPExchange::Handlers handlers;
  handlers.finished = [&loop] { loop.quit(); };
  bool tooLong = false;
  handlers.progress = [&loop, &tooLong](qint64 received, qint64 total) {
    if (!URLError::exceedsReplyLimit(received, total)) return;
    tooLong = true;
    loop.quit();
  };
  const std::unique_ptr<HTTPExchange> reply = access->start(request, std::move(handlers));
  bool timedOut = false;
  // Real time on this private thread: the caller is blocked, so the run loop's clock cannot move.
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    loop.quit();
  });
  // Seconds become milliseconds: 5.0 gives 5000. A negative interval gives 0, and the upper bound
  // keeps the value within an int.
  timer.start(int(qBound(0.0, timeoutInterval * 1000.0, 2.0e9)));
  // An exchange may finish inside start(); its quit() then comes before exec() and has no effect,
  // so the loop would run until the timer fired.
  if (!reply->isFinished()) loop.exec();
  // A reply that finished just as the timer fired still counts as an answer, while one over the
  // limit fails even when finished.
  if (tooLong || (timedOut && !reply->isFinished())) {
    reply->disconnectHandlers();
    reply->abort();
    result.error = tooLong ? URLError::tooLong(url) : URLError::timedOut(url);
    return result;
  }
  result.response = HTTPResponse::fromExchange(*reply);
  result.data = result.response.data();
  // A transport error counts only when no status arrived: a 404 leaves the error unset, with its
  // body in the data.
  if (reply->error() != int(TransportError::NoError) && !URLError::hasHTTPAnswer(*reply)) {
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
  if (!WebAddress::isFetchable(url)) {
    Result result;
    result.error = URLError::make(NSURLErrorUnsupportedURL, QStringLiteral("unsupported URL"), url);
    return result;
  }
  Result result;
  NetAccessBackend* backend = NetAccessLoader::backend();
  if (!backend) {
    result.error = URLError::moduleUnavailable(url);
    return result;
  }
  // The captures are references to this function's locals, which holds only because wait() returns
  // before they go.
  std::unique_ptr<QThread> thread(QThread::create([&] {
    result = exchange(*backend, url, timeoutInterval);
    // The pool of this thread queued its own deletion here, with its thread and sockets: a queue the thread leaves
    // behind is dropped, not run.
    QCoreApplication::sendPostedEvents();
  }));
  thread->start();
  thread->wait();
  return result;
}

std::optional<QByteArray> SynchronousRequest::dataWithContentsOfURL(const QUrl& url) {
  Result result = sendSynchronousRequest(url);
  if (!result.succeeded()) return std::nullopt;
  const int status = result.response.statusCode();
  // The range is tested only on a valid response: 204 gives its data, 304 gives nothing.
  if (result.response.isValid() && (status < 200 || status > 299)) return std::nullopt;
  return result.data;
}

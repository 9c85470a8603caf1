/*
 * Sends HTTP requests over the main thread's connection pool and hands each answer to one of two
 * callbacks. send checks and builds the request, then passes it to a Task, which enters itself in
 * the running set, arms the time-out, waits for the network plugin and starts the exchange. Every
 * ending sets done_ first; all but abandon then go through deliver, which leaves the set and posts
 * the callback to the run loop. The state is shared without locks, so it has to stay on the main
 * thread.
 */
#include "HTTPClient.h"

#include "Foundation/DebugCheck.h"
#include "Foundation/RunLoop.h"
#include "Foundation/WeakSelf.h"
#include "HTTPAccessPool.h"
#include "NetAccessBackend.h"
#include "NetAccessLoader.h"
#include "URLError.h"
#include "WebAddress.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <algorithm>
#include <unordered_set>

namespace {

// One request in flight. Owned by the set of running tasks until it ends, so that neither the client nor the
// caller has to keep it.
class Task : public std::enable_shared_from_this<Task> {
public:
  Task(HTTPClient::ResponseSerialization serialization, QSet<QString> acceptableContentTypes,
       HTTPClient::Success success, HTTPClient::Failure failure)
      : serialization_(serialization),
        acceptableContentTypes_(std::move(acceptableContentTypes)),
        success_(std::move(success)),
        failure_(std::move(failure)) {}

  // Between start and its end a task is kept alive by this set, since the timer, the plugin
  // callback and the exchange's handlers hold it weakly. Taking a task out is therefore what lets
  // it be destroyed.
  static std::unordered_set<std::shared_ptr<Task>>& running() {
    static std::unordered_set<std::shared_ptr<Task>> tasks;
    return tasks;
  }

  // The time-out counts from here, also while the network plugin is still being opened.
  void start(HTTPExchangeRequest request, double timeoutInterval) {
    running().insert(shared_from_this());
    // Balanced by one endExternalWork, in deliver or in abandon; done_ sees to it that just one of
    // them runs.
    RunLoop::main().beginExternalWork();
    url_ = request.url;
    const auto weak = weakSelf(this);
    timeout_ = RunLoop::main().schedule(timeoutInterval, TimerModes::Common, [weak] {
      if (auto task = weak.lock()) task->timedOut();
    });
    NetAccessLoader::whenOpen([weak, request = std::move(request)](NetAccessBackend* backend) {
      if (auto task = weak.lock()) task->startExchange(backend, request);
    });
  }

  const QUrl& url() const { return url_; }

  // Ends the task without an answer. Unlike deliver it does not take the task out of running():
  // abandonRunningRequests has emptied the set beforehand and holds the tasks itself. Clearing the
  // callbacks releases what they captured.
  void abandon() {
    if (done_) return;
    done_ = true;
    timeout_.reset();
    dropExchange();
    success_ = nullptr;
    failure_ = nullptr;
    RunLoop::main().endExternalWork();
  }

  // A request that cannot start still answers on the main queue, after the call returned.
  static void failLater(HTTPClient::Failure failure, const NSError& error) {
    RunLoop::main().post([failure = std::move(failure), error] {
      if (failure) failure(error, HTTPResponse());
    });
  }

private:
  void startExchange(NetAccessBackend* backend, const HTTPExchangeRequest& request) {
    // The plugin may open after the time-out struck. The task can still be locked then, because
    // the posted answer holds it, so done_ has to be asked.
    if (done_) return;
    if (!backend) {
      done_ = true;
      timeout_.reset();
      deliver(URLError::moduleUnavailable(url_), QJsonValue(QJsonValue::Undefined), HTTPResponse());
      return;
    }
    HTTPExchange::Handlers handlers;
    // The task owns the exchange, so a strong pointer in its handlers would make a cycle that
    // keeps both alive.
    handlers.finished = [weak = weakSelf(this)] {
      if (auto task = weak.lock()) task->finished();
    };
    handlers.progress = [weak = weakSelf(this)](qint64 received, qint64 total) {
      auto task = weak.lock();
      if (!task || task->tooLong_ || !URLError::exceedsReplyLimit(received, total)) return;
      // Set before the post, so that further progress reports queue no second ending and
      // finished() takes the same failure.
      task->tooLong_ = true;
      // Ended on the next turn, out of the signal that reports the bytes, unless it finishes first.
      RunLoop::main().post([weak] {
        if (auto task = weak.lock()) task->endTooLong();
      });
    };
    exchange_ = HTTPAccessPool::mainThread(*backend)->start(request, std::move(handlers));
  }

  void finished() {
    if (tooLong_) return endTooLong();
    if (done_ || !exchange_) return;
    done_ = true;
    timeout_.reset();
    HTTPExchange& exchange = *exchange_;
    // Response and error are taken by value before the exchange is reset below, as the reference
    // to it dangles from then on.
    const HTTPResponse response = HTTPResponse::fromExchange(exchange);
    std::optional<NSError> error;
    QJsonValue object(QJsonValue::Undefined);
    // An exchange error counts as a transport failure only when no HTTP answer came. Otherwise
    // validateResponse judges the reply, so that a 404 is reported with the server's response.
    if (exchange.error() != int(TransportError::NoError) && !URLError::hasHTTPAnswer(exchange)) {
      error = URLError::fromNetworkError(exchange.error(), url_);
    } else {
      error = HTTPClient::validateResponse(response, serialization_, acceptableContentTypes_, &object);
    }
    exchange_.reset();
    deliver(error, object, response);
  }

  void timedOut() {
    if (done_) return;
    done_ = true;
    dropExchange();
    deliver(URLError::timedOut(url_), QJsonValue(QJsonValue::Undefined), HTTPResponse());
  }

  void endTooLong() {
    if (done_) return;
    done_ = true;
    timeout_.reset();
    dropExchange();
    deliver(URLError::tooLong(url_), QJsonValue(QJsonValue::Undefined), HTTPResponse());
  }

  // Aborting emits finished at once; the exchange must not answer a second time.
  void dropExchange() {
    if (!exchange_) return;
    exchange_->disconnectHandlers();
    exchange_->abort();
    exchange_.reset();
  }

  // Expects done_ to be set. self is taken before the erase, which may drop the last other
  // reference, and the posted closure then keeps the task alive until its callback has run.
  void deliver(const std::optional<NSError>& error, const QJsonValue& object, const HTTPResponse& response) {
    auto self = shared_from_this();
    running().erase(self);
    RunLoop::main().post([self, error, object, response] {
      if (error) {
        if (self->failure_) self->failure_(*error, response);
      } else if (self->success_) {
        self->success_(object, response);
      }
      self->success_ = nullptr;
      self->failure_ = nullptr;
    });
    // After the post, so that a loop waiting for outstanding work sees the answer queued.
    RunLoop::main().endExternalWork();
  }

  HTTPClient::ResponseSerialization serialization_;
  QSet<QString> acceptableContentTypes_;
  HTTPClient::Success success_;
  HTTPClient::Failure failure_;
  std::unique_ptr<HTTPExchange> exchange_;
  QUrl url_;
  Subscription timeout_;
  // Set once, by whichever ending comes first; the others then return early, which gives the
  // caller a single answer.
  bool done_ = false;
  // The reply passed URLError::kMaxReplyBytes: it fails however it ends.
  bool tooLong_ = false;
};

QString percentEscaped(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

QString fieldText(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Double: {
      const double number = value.toDouble();
      // Whole numbers are written out in full: 1e12 gives "1000000000000", not an exponent form.
      // The bound lies just below 2^53, up to which a double holds each integer exactly.
      if (number == double(qint64(number)) && qAbs(number) < 9.0e15) return QString::number(qint64(number));
      return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::String: return value.toString();
    default: return {};
  }
}

// Walks the value down to its scalars, extending the key on the way, and escapes the finished key
// as a whole, brackets included. {"a": {"b": [1, 2]}} goes through a, a[b] and a[b][] and gives
// a%5Bb%5D%5B%5D=1 and a%5Bb%5D%5B%5D=2. An empty object or array adds no pair.
void appendPairs(QStringList& pairs, const QString& key, const QJsonValue& value) {
  if (value.isObject()) {
    QJsonObject object = value.toObject();
    QStringList keys = object.keys();
    std::sort(keys.begin(), keys.end());
    for (const QString& sub : keys) appendPairs(pairs, key % u'[' % sub % u']', object.value(sub));
  } else if (value.isArray()) {
    for (const QJsonValue& item : value.toArray()) appendPairs(pairs, key % QStringLiteral("[]"), item);
  } else if (value.isNull() || value.isUndefined()) {
    pairs.append(percentEscaped(key));
  } else {
    pairs.append(percentEscaped(key) % u'=' % percentEscaped(fieldText(value)));
  }
}

// The phone's JSON reader also takes a bare number or string at the top.
std::optional<QJsonValue> parseJSON(const QByteArray& body, QJsonParseError* error) {
  QJsonDocument document = QJsonDocument::fromJson(body, error);
  if (error->error == QJsonParseError::NoError) {
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
  }
  QJsonParseError wrappedError;
  // In brackets a lone value becomes an array of one: 42 is read from [42]. The size test refuses
  // a body such as 1,2. This pass has its own error object, so the caller keeps the error and
  // offset of the body as it was sent.
  QJsonDocument wrapped = QJsonDocument::fromJson('[' + body + ']', &wrappedError);
  if (wrappedError.error == QJsonParseError::NoError && wrapped.array().size() == 1) return wrapped.array().at(0);
  return std::nullopt;
}

QString statusText(int status) {
  switch (status) {
    case 400: return QStringLiteral("bad request");
    case 401: return QStringLiteral("unauthorized");
    case 403: return QStringLiteral("forbidden");
    case 404: return QStringLiteral("not found");
    case 405: return QStringLiteral("method not allowed");
    case 500: return QStringLiteral("internal server error");
    case 502: return QStringLiteral("bad gateway");
    case 503: return QStringLiteral("service unavailable");
    case 504: return QStringLiteral("gateway timed out");
    default: return status >= 500 ? QStringLiteral("server error") : QStringLiteral("client error");
  }
}

}  // namespace

QSet<QString> HTTPClient::defaultAcceptableContentTypes() {
  return {QStringLiteral("application/json"), QStringLiteral("text/json"), QStringLiteral("text/javascript")};
}

std::shared_ptr<HTTPClient> HTTPClient::manager(const QUrl& baseURL) { return std::make_shared<HTTPClient>(baseURL); }

HTTPClient::HTTPClient(const QUrl& baseURL) : baseURL_(baseURL) {}

HTTPClient::~HTTPClient() = default;

void HTTPClient::setValue(const QString& value, const QString& forHTTPHeaderField) {
  auto same = [&](const auto& field) { return field.first.compare(forHTTPHeaderField, Qt::CaseInsensitive) == 0; };
  // Removing first, whatever the case of the name, keeps one entry per field: setting "accept"
  // after "Accept" replaces it.
  headerFields_.removeIf(same);
  if (!value.isEmpty()) headerFields_.append({forHTTPHeaderField, value});
}

QString HTTPClient::valueForHTTPHeaderField(const QString& field) const {
  for (const auto& [name, value] : headerFields_) {
    if (name.compare(field, Qt::CaseInsensitive) == 0) return value;
  }
  return {};
}

void HTTPClient::GET(const QString& URLString, const std::optional<QJsonObject>& parameters, Success success,
                     Failure failure) {
  send("GET", URLString, parameters, std::move(success), std::move(failure));
}

void HTTPClient::POST(const QString& URLString, const std::optional<QJsonObject>& parameters, Success success,
                      Failure failure) {
  send("POST", URLString, parameters, std::move(success), std::move(failure));
}

QByteArray HTTPClient::queryStringFromParameters(const QJsonObject& parameters) {
  QStringList keys = parameters.keys();
  std::sort(keys.begin(), keys.end());
  QStringList pairs;
  for (const QString& key : keys) appendPairs(pairs, key, parameters.value(key));
  return pairs.join(u'&').toLatin1();
}

// In JSON mode the content type is checked before the status, so a 500 with an HTML page fails as
// an unacceptable type, without HTTPStatusCode, unless text/html is accepted. The object is reset
// first and stays undefined on each path but a successful parse.
std::optional<NSError> HTTPClient::validateResponse(const HTTPResponse& response, ResponseSerialization serialization,
                                                    const QSet<QString>& acceptableContentTypes,
                                                    QJsonValue* responseObject) {
  *responseObject = QJsonValue(QJsonValue::Undefined);
  const QUrl& url = response.URL();
  if (serialization == ResponseSerialization::JSON) {
    const QString type = response.MIMEType();
    // A reply with neither a type nor a body has nothing to refuse.
    const bool untypedEmpty = type.isEmpty() && response.data().isEmpty();
    // MIMEType() comes in lower case without parameters, so entries of the accepted set have to be
    // in lower case to match.
    if (!untypedEmpty && !acceptableContentTypes.contains(type)) {
      return URLError::make(NSURLErrorCannotDecodeContentData,
                            QStringLiteral("Request failed: unacceptable content-type: %1").arg(type), url);
    }
  }
  const int status = response.statusCode();
  if (status < 200 || status > 299) {
    NSError error = URLError::make(NSURLErrorBadServerResponse,
                                   QStringLiteral("Request failed: %1 (%2)").arg(statusText(status)).arg(status), url);
    QVariantMap info = error.userInfo();
    info.insert(QStringLiteral("HTTPStatusCode"), status);
    return NSError(error.domain(), error.code(), info);
  }
  if (serialization == ResponseSerialization::Raw) return std::nullopt;
  // An empty (or single blank) body is a success without an object, as on the phone.
  if (response.data().trimmed().isEmpty()) return std::nullopt;
  QJsonParseError parseError;
  if (auto parsed = parseJSON(response.data(), &parseError)) {
    *responseObject = *parsed;
    return std::nullopt;
  }
  return NSError(NSCocoaErrorDomain, NSPropertyListReadCorruptError,
                 {{NSLocalizedDescriptionKey,
                   QStringLiteral("The data couldn\u2019t be read because it isn\u2019t in the correct format.")},
                  {NSDebugDescriptionErrorKey,
                   QStringLiteral("%1 around character %2.").arg(parseError.errorString()).arg(parseError.offset)}});
}

void HTTPClient::abandonRunningRequests() {
  // The set is emptied before any task is abandoned, because abandoning destroys callbacks, whose
  // captures could run code that reaches this set. A moved-from set has no specified content,
  // hence the clear.
  auto tasks = std::move(Task::running());
  Task::running().clear();
  for (const auto& task : tasks) task->abandon();
}

QList<QUrl> HTTPClient::runningRequestURLs() {
  QList<QUrl> urls;
  for (const auto& task : Task::running()) urls.append(task->url());
  return urls;
}

// A "." or ".." segment climbs the path it sits in. Callers escape outside text as "%2E", but QUrl decodes that
// back to a dot, so such an address is refused rather than sent somewhere its maker did not name.
bool HTTPClient::hasDotSegment(const QUrl& url) {
  // path() gives the decoded form, so "/a/%2E%2E/b" splits into "", "a", ".." and "b" and is
  // refused. Whole segments are compared: "a..b" and "..." pass.
  const QStringList segments = url.path().split(u'/');
  return segments.contains(QStringLiteral(".")) || segments.contains(QStringLiteral(".."));
}

void HTTPClient::send(const QByteArray& method, const QString& URLString, const std::optional<QJsonObject>& parameters,
                      Success success, Failure failure) {
  // Replies, time-outs and callbacks all live on the main run loop.
  VL_DCHECK_MAIN_THREAD();
  QUrl url = QUrl(URLString);
  // An absolute URLString replaces the base, and a base path counts only up to its last slash:
  // "v1" against a base path of /api gives /v1, against /api/ it gives /api/v1.
  if (!baseURL_.isEmpty()) url = baseURL_.resolved(url);
  // An empty string needs its own test, as it would resolve to the base URL itself. The host test
  // catches a relative string on a client without a base.
  if (URLString.isEmpty() || !url.isValid() || url.host().isEmpty() || hasDotSegment(url)) {
    Task::failLater(std::move(failure), URLError::make(NSURLErrorBadURL, QStringLiteral("bad URL"), url));
    return;
  }
  if (!WebAddress::isFetchable(url)) {
    Task::failLater(std::move(failure),
                    URLError::make(NSURLErrorUnsupportedURL, QStringLiteral("unsupported URL"), url));
    return;
  }

  const bool parametersInQuery = method == "GET" || method == "HEAD" || method == "DELETE";
  QByteArray body;
  QByteArray contentType;
  if (parameters && parametersInQuery) {
    const QByteArray query = queryStringFromParameters(*parameters);
    if (!query.isEmpty()) {
      // A query already in the URL is kept: x=1 with {"y": 2} becomes x=1&y=2. It is read in
      // encoded form and the whole is set in TolerantMode, so that existing escapes such as %26
      // are neither undone nor escaped again.
      const QString existing = url.query(QUrl::FullyEncoded);
      url.setQuery(existing.isEmpty() ? QString::fromLatin1(query) : existing % u'&' % QString::fromLatin1(query),
                   QUrl::TolerantMode);
    }
  } else if (parameters) {
    if (requestSerialization_ == RequestSerialization::JSON) {
      body = QJsonDocument(*parameters).toJson(QJsonDocument::Compact);
      contentType = "application/json";
    } else {
      body = queryStringFromParameters(*parameters);
      contentType = "application/x-www-form-urlencoded";
    }
  }

  HTTPExchangeRequest request;
  request.method = method;
  request.url = url;
  request.body = body;
  for (const auto& [field, value] : headerFields_) request.headers.append({field.toLatin1(), value.toUtf8()});
  // A Content-Type set on the client wins over the one implied by the serialisation. contentType
  // is empty when no parameters went into a body, and no field is added then.
  if (!contentType.isEmpty() && valueForHTTPHeaderField(QStringLiteral("Content-Type")).isEmpty())
    request.headers.append({"Content-Type", contentType});

  auto task =
      std::make_shared<Task>(responseSerialization_, acceptableContentTypes_, std::move(success), std::move(failure));
  task->start(std::move(request), timeoutInterval_);
}

#pragma once
// The phone's HTTP request manager over Qt Network. The application makes one client per call: the client is
// configured (serialisers, accepted content types, time-out, header fields) and then sends GET or POST requests,
// on the main thread only (checked).
//
// - Exactly one of success or failure runs, once, on the main queue, and always after the sending call returned,
//   even when the request cannot start at all.
// - Replies are accepted with a status of 200 to 299 and, for JSON parsing, a content type from the accepted list;
//   every accepted reply body is then read as JSON (an empty body gives an undefined value). A refused status or
//   type, a body that is no JSON or a transport failure goes to failure with an NSError saying which.
// - With Raw response serialisation any 2xx reply is accepted and success gets the raw bytes in the response with
//   an undefined JSON value: the caller parses them itself.
// - The time-out (60 s, the phone's default) runs on the main run loop's clock; when it strikes the request is
//   aborted and failure gets NSURLErrorTimedOut. A request in flight counts as outstanding work of the run loop.
// - Every client's requests share the main thread's one connection pool (HTTPAccessPool): at most six go to a host
//   at once, the others wait in the order sent.
// - The client may be released right after sending: a request keeps what it needs until it ends.
// Main thread only.

#include "Foundation/NSError.h"
#include "HTTPResponse.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class HTTPClient {
public:
  enum class RequestSerialization { JSON, Form };
  enum class ResponseSerialization { JSON, Raw };
  using Success = std::function<void(const QJsonValue& responseObject, const HTTPResponse& response)>;
  using Failure = std::function<void(const NSError& error, const HTTPResponse& response)>;

  static constexpr double kDefaultTimeoutInterval = 60.0;
  // The JSON reply parser's own list; callers widen or replace it.
  static QSet<QString> defaultAcceptableContentTypes();

  // A new client; relative URL strings are resolved against `baseURL` (the phone's manager with a base URL).
  static std::shared_ptr<HTTPClient> manager(const QUrl& baseURL = {});
  explicit HTTPClient(const QUrl& baseURL = {});
  ~HTTPClient();
  HTTPClient(const HTTPClient&) = delete;
  HTTPClient& operator=(const HTTPClient&) = delete;

  const QUrl& baseURL() const { return baseURL_; }
  RequestSerialization requestSerialization() const { return requestSerialization_; }
  void setRequestSerialization(RequestSerialization serialization) { requestSerialization_ = serialization; }
  ResponseSerialization responseSerialization() const { return responseSerialization_; }
  void setResponseSerialization(ResponseSerialization serialization) { responseSerialization_ = serialization; }
  // Compared with the reply's MIME type; ignored by Raw response serialisation.
  const QSet<QString>& acceptableContentTypes() const { return acceptableContentTypes_; }
  void setAcceptableContentTypes(const QSet<QString>& types) { acceptableContentTypes_ = types; }
  // Seconds on the run loop's clock; applies to requests sent afterwards.
  double timeoutInterval() const { return timeoutInterval_; }
  void setTimeoutInterval(double seconds) { timeoutInterval_ = seconds; }
  // Header fields sent with every request of this client; an empty value removes the field.
  void setValue(const QString& value, const QString& forHTTPHeaderField);
  QString valueForHTTPHeaderField(const QString& field) const;

  // GET: parameters go into the URL query. POST: the parameters are the body (JSON or form fields); without
  // parameters no body is sent.
  void GET(const QString& URLString, const std::optional<QJsonObject>& parameters, Success success, Failure failure);
  void POST(const QString& URLString, const std::optional<QJsonObject>& parameters, Success success, Failure failure);

  // The form and query encoding: "key=value" pairs sorted by key, joined with "&", UTF-8 percent-escaped except
  // for the unreserved characters; nested objects give "key[sub]", arrays "key[]".
  static QByteArray queryStringFromParameters(const QJsonObject& parameters);
  // The reply checks shared by every request: status, content type, then the JSON body.
  static std::optional<NSError> validateResponse(const HTTPResponse& response, ResponseSerialization serialization,
                                                 const QSet<QString>& acceptableContentTypes,
                                                 QJsonValue* responseObject);

private:
  friend class HTTPClientTestAPI;
  // Drops every request in flight without calling its blocks: test cases must not hear of their predecessors.
  static void abandonRunningRequests();
  // The addresses of the requests in flight, those waiting for a place in the pool included: a case can wait
  // until each has reached the server before it says that no other was sent.
  static QList<QUrl> runningRequestURLs();
  static bool hasDotSegment(const QUrl& url);

  void send(const QByteArray& method, const QString& URLString, const std::optional<QJsonObject>& parameters,
            Success success, Failure failure);

  QUrl baseURL_;
  RequestSerialization requestSerialization_ = RequestSerialization::JSON;
  ResponseSerialization responseSerialization_ = ResponseSerialization::JSON;
  QSet<QString> acceptableContentTypes_ = defaultAcceptableContentTypes();
  double timeoutInterval_ = kDefaultTimeoutInterval;
  QList<std::pair<QString, QString>> headerFields_;
};

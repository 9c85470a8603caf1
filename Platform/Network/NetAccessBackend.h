#pragma once
// Qt Network and Qt WebSockets as the network-access plugin offers them: HTTP exchanges, WebSocket channels and
// the system's network information, behind interfaces that name Qt Core types only. NetAccessLoader opens the
// plugin at the first request, so that a launch neither maps nor relocates Qt Network and the libraries it pulls
// in. Every object is made on the thread that uses it and reports there; a handler runs inside the Qt signal it
// stands for. The plugin exports a single C function, named by kNetAccessEntry, returning the process's backend.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QObject;

using HTTPHeaderPairs = QList<std::pair<QByteArray, QByteArray>>;

// The transport errors of an exchange, with the values of QNetworkReply::NetworkError.
enum class TransportError : int {
  NoError = 0,
  ConnectionRefused = 1,
  RemoteHostClosed = 2,
  HostNotFound = 3,
  Timeout = 4,
  OperationCanceled = 5,
  SslHandshakeFailed = 6,
  TemporaryNetworkFailure = 7,
  NetworkSessionFailed = 8,
  ProtocolUnknown = 301,
  ProtocolFailure = 399,
};

// The system's reading, with the values of QNetworkInformation::Reachability and ::TransportMedium.
enum class NetworkReachability : int { Unknown, Disconnected, Local, Site, Online };
enum class NetworkTransportMedium : int { Unknown, Ethernet, Cellular, WiFi, Bluetooth };

struct HTTPExchangeRequest {
  QByteArray method = "GET";
  QUrl url;
  // Set in this order, a later field replacing an earlier one of the same name.
  HTTPHeaderPairs headers;
  // Sent for methods other than GET.
  QByteArray body;
  // Redirects followed unless they go from https to http; otherwise none is followed.
  bool noLessSafeRedirects = false;
  // Waits for a connection behind every request that is not (pictures behind the requests a screen waits for).
  bool background = false;
};

// One request in flight and then its answer.
class HTTPExchange {
public:
  struct Handlers {
    std::function<void()> headersArrived;
    std::function<void(qint64 received, qint64 total)> progress;
    std::function<void()> finished;
    // The server asks for credentials; returning without an answer continues without any.
    std::function<void(const QString& realm)> authenticationRequired;
  };

  // Forgets the handlers; the reply goes on the thread's next turn, without being aborted.
  virtual ~HTTPExchange() = default;
  // Ends the exchange; `finished` runs before this returns unless the handlers were disconnected.
  virtual void abort() = 0;
  virtual void disconnectHandlers() = 0;
  virtual bool isRunning() const = 0;
  virtual bool isFinished() const = 0;
  virtual int error() const = 0;
  virtual QString errorString() const = 0;
  // The final URL, after redirects, and the one requested.
  virtual QUrl url() const = 0;
  virtual QUrl requestURL() const = 0;
  // The HTTP status, once an answer's headers are in.
  virtual std::optional<int> statusCode() const = 0;
  // Repeated fields as Qt joins them (Set-Cookie with line breaks).
  virtual HTTPHeaderPairs rawHeaderPairs() const = 0;
  virtual QByteArray readAll() = 0;
};

// A connection pool: the exchanges it starts share its connections (at most six to a host and port at once; the
// others wait, in the order started, background ones last). Cookies are the caller's own header fields: the pool
// keeps none from one exchange to the next.
class HTTPAccess {
public:
  // The pool goes on the thread's next turn: its last owner may be one of its exchanges' handlers.
  virtual ~HTTPAccess() = default;
  virtual std::unique_ptr<HTTPExchange> start(const HTTPExchangeRequest& request, HTTPExchange::Handlers handlers) = 0;
};

class WebSocketChannel {
public:
  struct Handlers {
    std::function<void()> connected;
    std::function<void(const QString& text)> textReceived;
    // A binary message: its size alone, the connection carries on.
    std::function<void(qint64 bytes)> binaryReceived;
    std::function<void()> disconnected;
    std::function<void()> failed;
  };

  // Forgets the handlers; the socket goes on the thread's next turn, without being aborted.
  virtual ~WebSocketChannel() = default;
  virtual void open(const QUrl& url) = 0;
  virtual void abort() = 0;
  virtual void disconnectHandlers() = 0;
  virtual void sendTextMessage(const QString& text) = 0;
  virtual void flush() = 0;
  // The socket itself, as the context of queued calls that must go with it.
  virtual QObject* context() = 0;
};

struct NetworkSystemReading {
  NetworkReachability reachability = NetworkReachability::Unknown;
  NetworkTransportMedium transportMedium = NetworkTransportMedium::Unknown;
};

class NetworkInformationSource {
public:
  virtual ~NetworkInformationSource() = default;
  // Loads the platform's default backend; false when none loads.
  virtual bool loadDefaultBackend() = 0;
  // Nothing without a loaded backend.
  virtual std::optional<NetworkSystemReading> reading() const = 0;
  // `changed` runs on each change of the reading for as long as `context` lives.
  virtual void watch(QObject* context, std::function<void()> changed) = 0;
};

class NetAccessBackend {
public:
  virtual ~NetAccessBackend() = default;
  // A pool holds a thread, sockets and pipes of its own: a thread makes one and shares it (HTTPAccessPool).
  virtual std::shared_ptr<HTTPAccess> makeHTTPAccess() = 0;
  // Incoming frames and messages above the limits end the connection.
  virtual std::unique_ptr<WebSocketChannel> makeWebSocket(qint64 maxFrameBytes, qint64 maxMessageBytes,
                                                          WebSocketChannel::Handlers handlers) = 0;
  virtual NetworkInformationSource& networkInformation() = 0;
};

using NetAccessEntry = NetAccessBackend* (*)();
inline constexpr char kNetAccessEntry[] = "vorlaNetAccess";

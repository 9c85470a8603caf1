#include "DevServer.h"

#include "AccountRoutes.h"
#include "AccountStore.h"
#include "ActivityRoutes.h"
#include "ArticleRoutes.h"
#include "BoundedInteger.h"
#include "CategoryRoutes.h"
#include "CommunityPeopleSample.h"
#include "CommunityRoutes.h"
#include "CommunityStore.h"
#include "ChannelRoutes.h"
#include "HomeRoutes.h"
#include "MessagingHub.h"
#include "MessagingRoutes.h"
#include "ContactsRoutes.h"
#include "ContactsStore.h"
#include "DevServerConnections.h"
#include "DevServerRequestGate.h"
#include "MineRoutes.h"
#include "SubscriptionRoutes.h"

#include <QAbstractHttpServer>
#include <QElapsedTimer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

QString methodName(QHttpServerRequest::Method method) {
  switch (method) {
    case QHttpServerRequest::Method::Get: return QStringLiteral("GET");
    case QHttpServerRequest::Method::Put: return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete: return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Post: return QStringLiteral("POST");
    case QHttpServerRequest::Method::Head: return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options: return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch: return QStringLiteral("PATCH");
    case QHttpServerRequest::Method::Connect: return QStringLiteral("CONNECT");
    case QHttpServerRequest::Method::Trace: return QStringLiteral("TRACE");
    default: return QStringLiteral("UNKNOWN");
  }
}

// A responder kept past its handler (delayed or silent answers). The socket may go away first: the client gave
// up or the server closed it; then nothing is written.
struct HeldResponder {
  HeldResponder(QHttpServerResponder&& responder) : socket(responder.socket()), responder(std::move(responder)) {}
  QPointer<QTcpSocket> socket;
  QHttpServerResponder responder;
};

void write(HeldResponder& held, const DevServerReply& reply) {
  if (!held.socket || held.socket->state() != QAbstractSocket::ConnectedState) return;
  QHttpServerResponder& responder = held.responder;
  responder.writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
  if (!reply.contentType.isEmpty()) responder.writeHeader("Content-Type", reply.contentType);
  for (const auto& [name, value] : reply.headers) responder.writeHeader(name, value);
  responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
  responder.writeBody(reply.body);
}

// Qt HttpServer 6.4 hands an upgrade to newWebSocketConnection only when handleRequest accepted it, which its
// own server does through routes alone. This one accepts every upgrade for the WebSocket side (the hub checks the
// path) and hands every other request to the DevServer's handler.
class HttpServer : public QAbstractHttpServer {
public:
  using Handler = std::function<void(const QHttpServerRequest&, QHttpServerResponder&&)>;
  using UpgradeHandler = std::function<void(QTcpSocket*)>;
  HttpServer(Handler handler, UpgradeHandler upgrading)
      : handler_(std::move(handler)), upgrading_(std::move(upgrading)) {}

protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
    if (isWebSocketUpgrade(request)) {
      // A WebSocket carries small frames that must not wait for the peer's delayed acknowledgement (Nagle).
      socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
      upgrading_(socket);
      return true;
    }
    handler_(request, makeResponder(request, socket));
    return true;
  }
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override {
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
  }

private:
  // Qt's own test, which the gate ahead of its parser applies too: any other request is answered as one.
  static bool isWebSocketUpgrade(const QHttpServerRequest& request) {
    return DevServerRequestGate::asksUpgrade(request.value("connection"), request.value("upgrade"));
  }
  Handler handler_;
  UpgradeHandler upgrading_;
};

}  // namespace

// Lives on the server thread and owns everything Qt HttpServer touches there.
class DevServer::Core : public QObject {
public:
  explicit Core(DevServer& owner) : owner_(owner) {}

  quint16 listen(const QHostAddress& address, quint16 port) {
    server_ = std::make_unique<HttpServer>(
        [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
          handle(request, std::move(responder));
        },
        [this](QTcpSocket* socket) { connections_->upgrading(socket, MessagingHub::kAuthSeconds); });
    connections_ = new DevServerConnections(owner_.clock_, owner_.idleSeconds_, owner_.maxConnections_, server_.get());
    owner_.messagingHub_->setThreadContext(this);
    connect(server_.get(), &QAbstractHttpServer::newWebSocketConnection, this, [this] {
      while (server_->hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = server_->nextPendingWebSocketConnection();
        QTcpSocket* transport = connections_->handedOver(socket->peerAddress(), socket->peerPort());
        owner_.messagingHub_->accept(std::move(socket), transport);
      }
    });
    if (!connections_->listen(address, port)) return 0;
    server_->bind(connections_);
    return connections_->serverPort();
  }

  void closeSilent() {
    for (auto& held : silent_) {
      if (held->socket) held->socket->abort();
    }
    silent_.clear();
  }

  void shutdown() {
    closeSilent();
    owner_.messagingHub_->closeAll();
    owner_.messagingHub_->setThreadContext(nullptr);
    server_.reset();
  }

private:
  // A request's answer, in the order of its connection's requests: an answer that waits for the worker holds back
  // the ones after it.
  struct Outgoing {
    std::shared_ptr<HeldResponder> held;
    std::optional<DevServerReply> reply;
  };

  void handle(const QHttpServerRequest& received, QHttpServerResponder&& responder) {
    DevServerRequest request;
    request.method = methodName(received.method());
    request.path = received.url().path(QUrl::FullyDecoded);
    request.query = received.url().query(QUrl::FullyEncoded);
    request.headers = received.headers();
    request.body = received.body();
    DevServerReply reply = owner_.route(request);
    auto entry = std::make_shared<Outgoing>(Outgoing{std::make_shared<HeldResponder>(std::move(responder)), {}});
    QTcpSocket* socket = entry->held->socket;
    outgoing_[socket].push_back(entry);
    if (reply.work) {
      const bool started = owner_.startOffThread([this, entry, socket, work = reply.work, request]() mutable {
        DevServerReply done = DevServer::run(work);
        owner_.logHandled(std::move(request));
        QMetaObject::invokeMethod(this, [this, entry, socket, done] { settle(*entry, socket, done); });
      });
      if (started) return;
      reply = DevServerReply::error(503);
    }
    owner_.logHandled(std::move(request));
    settle(*entry, socket, reply);
  }

  void settle(Outgoing& entry, QTcpSocket* socket, const DevServerReply& reply) {
    entry.reply = reply;
    const auto found = outgoing_.find(socket);
    if (found == outgoing_.end()) return;
    auto& waiting = found->second;
    while (!waiting.empty() && waiting.front()->reply) {
      const std::shared_ptr<Outgoing> next = waiting.front();
      waiting.pop_front();
      deliver(next->held, *next->reply);
    }
    if (waiting.empty()) outgoing_.erase(found);
  }

  void deliver(const std::shared_ptr<HeldResponder>& held, const DevServerReply& reply) {
    if (reply.hangUp) {
      if (held->socket) held->socket->abort();
    } else if (reply.silent) {
      silent_.push_back(held);
    } else if (reply.delay > 0.0) {
      QTimer::singleShot(int(reply.delay * 1000.0), this, [held, reply] { write(*held, reply); });
    } else {
      write(*held, reply);
    }
  }

  DevServer& owner_;
  std::unique_ptr<HttpServer> server_;
  DevServerConnections* connections_ = nullptr;  // the server's child
  std::vector<std::shared_ptr<HeldResponder>> silent_;
  // By the socket when it was asked, which may have gone since: its answers are then written nowhere.
  std::unordered_map<QTcpSocket*, std::deque<std::shared_ptr<Outgoing>>> outgoing_;
};

DevServer::DevServer(Scripting scripting) : scripting_(scripting), content_(std::make_shared<SampleContent>()) {
  // One decoding at a time: its memory is bounded by one picture's.
  worker_.setMaxThreadCount(1);
  installSampleRoutes();
}

DevServer::~DevServer() {
  stop();
  worker_.waitForDone();
}

bool DevServer::start(quint16 port, const QHostAddress& address) {
  if (isRunning()) return true;
  host_ = address.protocol() == QAbstractSocket::IPv6Protocol ? u'[' + address.toString() + u']' : address.toString();
  thread_ = new QThread;
  thread_->setObjectName(QStringLiteral("DevServer"));
  thread_->start();
  core_ = new Core(*this);
  core_->moveToThread(thread_);
  quint16 bound = 0;
  QMetaObject::invokeMethod(
      core_, [&] { bound = core_->listen(address, port); }, Qt::BlockingQueuedConnection);
  port_ = bound;
  if (bound == 0) stop();
  return bound != 0;
}

void DevServer::stop() {
  if (!thread_) return;
  // The worker's answers go to the server thread's objects.
  worker_.clear();
  worker_.waitForDone();
  QMetaObject::invokeMethod(
      core_, [this] { core_->shutdown(); }, Qt::BlockingQueuedConnection);
  thread_->quit();
  thread_->wait();
  // The thread has ended: its objects can go from here.
  delete core_;
  delete thread_;
  core_ = nullptr;
  thread_ = nullptr;
  port_ = 0;
}

void DevServer::setClock(Clock clock) {
  clock_ = std::move(clock);
  accounts_->setClock(clock_);
  messagingHub_->setClock(clock_);
}

double DevServer::steadySeconds() {
  static const QElapsedTimer started = [] {
    QElapsedTimer timer;
    timer.start();
    return timer;
  }();
  return double(started.nsecsElapsed()) / 1e9;
}

const std::shared_ptr<UserStoreBudget>& DevServer::budget() const { return accounts_->budget(); }

QString DevServer::messagingUrl() const {
  return QStringLiteral("ws://%1:%2").arg(host_).arg(port_.load()) + MessagingHub::path();
}

QString DevServer::rootUrl() const { return QStringLiteral("http://%1:%2").arg(host_).arg(port_.load()); }

QRegularExpression DevServer::compile(const QString& pathPattern) {
  static const QRegularExpression placeholder(QStringLiteral(R"(%ld|%lld|%d|%@|\{[A-Za-z_][A-Za-z0-9_]*\})"));
  QString expression = QStringLiteral("^");
  qsizetype last = 0;
  auto it = placeholder.globalMatch(pathPattern);
  while (it.hasNext()) {
    const auto match = it.next();
    expression += QRegularExpression::escape(pathPattern.mid(last, match.capturedStart() - last));
    const QString token = match.captured();
    expression += token.startsWith(u'%') && token != u"%@" ? QStringLiteral("(-?[0-9]+)") : QStringLiteral("([^/]+)");
    last = match.capturedEnd();
  }
  expression += QRegularExpression::escape(pathPattern.mid(last)) + u'$';
  return QRegularExpression(expression);
}

bool DevServer::matches(const Rule& rule, DevServerRequest& request) {
  if (rule.method != u"*" && rule.method.compare(request.method, Qt::CaseInsensitive) != 0) return false;
  const auto match = rule.pattern.match(request.path);
  if (!match.hasMatch()) return false;
  request.arguments = match.capturedTexts().mid(1);
  return true;
}

void DevServer::addRoute(const QString& method, const QString& pathPattern, Handler handler) {
  std::lock_guard lock(mutex_);
  routes_.append({method, compile(pathPattern), std::move(handler)});
}

void DevServer::addJsonRoute(const QString& method, const QString& pathPattern, Handler handler) {
  addRoute(method, pathPattern, std::move(handler));
}

void DevServer::setOverride(const QString& path, const DevServerReply& reply, const QString& method) {
  std::lock_guard lock(mutex_);
  overrides_.append({method, QRegularExpression(u'^' + QRegularExpression::escape(path) + u'$'),
                     [reply](const DevServerRequest&) { return reply; }});
}

void DevServer::setOverrideHandler(const QString& method, const QString& pathPattern, Handler handler) {
  std::lock_guard lock(mutex_);
  overrides_.append({method, compile(pathPattern), std::move(handler)});
}

void DevServer::clearOverrides() {
  std::lock_guard lock(mutex_);
  overrides_.clear();
}

QList<DevServerRequest> DevServer::requests() const {
  std::lock_guard lock(mutex_);
  return log_;
}

QList<DevServerRequest> DevServer::requests(const QString& path) const {
  std::lock_guard lock(mutex_);
  QList<DevServerRequest> found;
  for (const auto& request : log_) {
    if (request.path == path) found.append(request);
  }
  return found;
}

int DevServer::requestCount(const QString& path) const { return int(requests(path).size()); }

void DevServer::clearRequests() {
  std::lock_guard lock(mutex_);
  log_.clear();
  loggedBodyBytes_ = 0;
  oldestLoggedBody_ = 0;
  loggedHeadBytes_ = 0;
  oldestLoggedHead_ = 0;
}

void DevServer::reset() {
  clearOverrides();
  if (community_) {
    community_->clearForcedCodes();
    community_->setPageSize(CommunityStore::kDefaultPageSize);
    CommunityPeopleSample::resetRelations(*community_);
  }
  if (messagingHub_) messagingHub_->reset();
  if (contacts_) contacts_->reset();
  clearRequests();
  if (core_)
    QMetaObject::invokeMethod(
        core_, [this] { core_->closeSilent(); }, Qt::BlockingQueuedConnection);
}

DevServerReply DevServer::answer(DevServerRequest request) {
  DevServerReply reply = route(request);
  if (reply.work) reply = run(reply.work);
  logHandled(std::move(request));
  return reply;
}

DevServer::Handler DevServer::offThread(Handler handler) {
  return [handler = std::move(handler)](const DevServerRequest& request) {
    DevServerReply reply;
    reply.work = [handler, request] { return DevServer::run(handler, request); };
    return reply;
  };
}

void DevServer::setOffThreadStart(std::function<void()> hook) {
  std::lock_guard lock(mutex_);
  offThreadStart_ = std::move(hook);
}

bool DevServer::startOffThread(std::function<void()> work) {
  if (offThreadAnswers_.fetch_add(1) >= kMaxOffThreadAnswers) {
    --offThreadAnswers_;
    return false;
  }
  worker_.start([this, work = std::move(work)] {
    std::function<void()> started;
    {
      std::lock_guard lock(mutex_);
      started = offThreadStart_;
    }
    if (started) started();
    work();
    --offThreadAnswers_;
  });
  return true;
}

DevServerReply DevServer::route(DevServerRequest& request) {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    auto pick = [&](const QList<Rule>& rules) {
      for (auto rule = rules.rbegin(); rule != rules.rend() && !handler; ++rule) {
        if (matches(*rule, request)) handler = rule->handler;
      }
    };
    pick(overrides_);
    if (!handler) pick(routes_);
  }
  return run(handler, request);
}

// Logged once handled: whoever sees the request in the log also sees what its handler changed.
void DevServer::logHandled(DevServerRequest request) {
  request.arguments.clear();
  std::lock_guard lock(mutex_);
  log(std::move(request));
}

void DevServer::log(DevServerRequest request) {
  // A copy of the kept part: a truncated array would keep its whole allocation.
  if (request.body.size() > kLoggedBodyBytes) request.body = QByteArray(request.body.constData(), kLoggedBodyBytes);
  loggedBodyBytes_ += request.body.size();
  loggedHeadBytes_ += headBytes(request);
  log_.append(std::move(request));
  while (loggedBodyBytes_ > kLogBodyBytes) {
    QByteArray& body = log_[oldestLoggedBody_++].body;
    loggedBodyBytes_ -= body.size();
    body = QByteArray();
  }
  while (loggedHeadBytes_ > kLogHeadBytes && oldestLoggedHead_ < log_.size()) {
    DevServerRequest& stripped = log_[oldestLoggedHead_++];
    loggedHeadBytes_ -= headBytes(stripped);
    stripped.query = QString();
    stripped.headers = {};
    if (stripped.path.size() > kStrippedPathLength)
      stripped.path = QString(stripped.path.constData(), kStrippedPathLength);
    loggedHeadBytes_ += headBytes(stripped);
  }
  if (log_.size() <= kLogLimit) return;
  const DevServerRequest first = log_.takeFirst();
  loggedBodyBytes_ -= first.body.size();
  loggedHeadBytes_ -= headBytes(first);
  oldestLoggedBody_ = std::max<qsizetype>(0, oldestLoggedBody_ - 1);
  oldestLoggedHead_ = std::max<qsizetype>(0, oldestLoggedHead_ - 1);
}

qint64 DevServer::headBytes(const DevServerRequest& request) {
  // Each field holds two arrays of its own besides its bytes: a head of many tiny fields costs its allocations.
  constexpr qint64 kFieldCost = 96;
  qint64 bytes = (request.method.size() + request.path.size() + request.query.size()) * qint64(sizeof(QChar));
  for (const auto& [name, value] : request.headers) bytes += name.size() + value.size() + kFieldCost;
  return bytes;
}

DevServerReply DevServer::run(const Handler& handler, const DevServerRequest& request) {
  if (!handler) return DevServerReply::error(404);
  try {
    return handler(request);
  } catch (const BoundedInteger::OutOfRange&) {
    return DevServerReply::error(400);
  }
}

DevServerReply DevServer::run(const std::function<DevServerReply()>& work) {
  try {
    return work();
  } catch (const BoundedInteger::OutOfRange&) {
    return DevServerReply::error(400);
  }
}

void DevServer::installSampleRoutes() {
  const QString base = longBasePath();
  addJsonRoute("GET", base + "/recommend/getRecommendPage",
               [this](const DevServerRequest&) { return SampleContent::recommendPage(rootUrl()); });
  const auto accounts = AccountRoutes::install(*this);
  accounts_ = accounts;
  community_ = CommunityRoutes::install(*this, accounts);
  // The community's members without an application account hold uids a new account's login would take. The chat
  // and the contacts know only users of the account set.
  accounts->reserveUserIds(community_->numberedUids());
  messagingHub_ = std::make_shared<MessagingHub>(accounts);
  accounts->onTokensEnded([hub = std::weak_ptr(messagingHub_)](const AccountStore::TokenEnding& ending) {
    if (const auto held = hub.lock()) held->endSessions(ending);
  });
  accounts->onCardChanged([hub = std::weak_ptr(messagingHub_)](qint64 userId) {
    if (const auto held = hub.lock()) held->userChanged(QString::number(userId));
  });
  // The community binds its user's uid as the push alias ("TV_COMMUNITY"): a channel may bind its own user's only.
  std::weak_ptr<CommunityStore> community = community_;
  messagingHub_->setAliasOwnership([community](const QString& alias, const QString& userId) {
    const auto store = community.lock();
    return store && store->isCommunityUserOf(alias, userId);
  });
  MessagingRoutes::install(*this, accounts, messagingHub_);
  contacts_ = ContactsRoutes::install(*this, accounts, messagingHub_);
  // A change of a user's card is told to its contacts, among others.
  messagingHub_->setContactsOf([contacts = std::weak_ptr(contacts_)](const QString& userId) {
    const auto store = contacts.lock();
    return store ? store->contactsOf(userId) : QSet<QString>();
  });
  ArticleRoutes::install(*this, accounts);
  std::weak_ptr<SampleContent> content = content_;
  addRoute("GET", "/images/{name}", [content](const DevServerRequest& request) {
    auto sample = content.lock();
    auto image = sample ? sample->image(request.arguments.value(0)) : std::nullopt;
    if (!image) return DevServerReply::error(404);
    return DevServerReply::data(image->contentType, image->bytes);
  });
  HomeRoutes::install(*this);
  ChannelRoutes::install(*this, accounts);
  CategoryRoutes::install(*this, accounts);
  SubscriptionRoutes::install(*this, accounts);
  MineRoutes::install(*this, accounts);
  ActivityRoutes::install(*this, accounts);
}

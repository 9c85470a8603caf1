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

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <optional>
#include <vector>

// Logins, registrations and resets carry no live token: their bodies need no place.
static_assert(DevServer::kDefaultBodyBytes <= DevServerConnections::kBodyBytesWithoutPlace);

namespace {

// A connection an answer is written to, kept past its handler (delayed, silent or worker's answers). The socket
// may go away first: the client gave up or the server closed it; then nothing is written. The answer to a HEAD is
// its head alone; its Connection field says whether the connection ends or stays.
struct HeldResponder {
  QPointer<QTcpSocket> socket;
  bool headOnly = false;
  QByteArray connection;
};

}  // namespace

// Lives on the server thread and owns everything the connections touch there.
class DevServer::Core : public QObject {
public:
  explicit Core(DevServer& owner) : owner_(owner) {}

  quint16 listen(const QHostAddress& address, quint16 port) {
    DevServerConnections::Handlers handlers{
        [this](const QByteArray& method, const QString& path) {
          return owner_.bodyLimit(QString::fromLatin1(method), path);
        },
        [this](const DevServerRequest& head) { return owner_.bodyOwner(head); },
        [this](QTcpSocket* socket, DevServerRequest request, const QByteArray& connection) {
          handle(socket, std::move(request), connection);
        },
        [this](QTcpSocket* socket) { upgrade(socket); }};
    connections_ = new DevServerConnections(owner_.clock_, owner_.idleTime_, owner_.maxConnections_,
                                            std::move(handlers), this);
    webSockets_ = new QWebSocketServer(QStringLiteral("DevServer"), QWebSocketServer::NonSecureMode, this);
    owner_.messagingHub_->setThreadContext(this);
    connect(webSockets_, &QWebSocketServer::newConnection, this, [this] {
      while (webSockets_->hasPendingConnections()) {
        std::unique_ptr<QWebSocket> socket(webSockets_->nextPendingConnection());
        QTcpSocket* transport = connections_->handedOver(socket->peerAddress(), socket->peerPort());
        owner_.messagingHub_->accept(std::move(socket), transport);
      }
    });
    if (!connections_->listen(address, port)) return 0;
    return connections_->serverPort();
  }

  qint64 bytesRead() const { return connections_ ? connections_->bytesRead() : 0; }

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
    delete webSockets_;
    delete connections_;
    webSockets_ = nullptr;
    connections_ = nullptr;
  }

private:
  // The hub checks the path of every upgrade.
  void upgrade(QTcpSocket* socket) {
    // A WebSocket carries small frames that must not wait for the peer's delayed acknowledgement (Nagle).
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // The WebSocket reads a frame once it is whole in the socket: the largest the hub takes, and the next one's start.
    socket->setReadBufferSize(MessagingHub::kMaxFrameBytes + DevServerConnections::kReadAheadBytes);
    connections_->upgrading(socket, std::chrono::seconds(MessagingHub::kAuthSeconds));
    webSockets_->handleConnection(socket);
    // What came is the WebSocket side's to read.
    Q_EMIT socket->readyRead();
  }

  // A connection has one answer in flight at most: it is read no further until that answer is written.
  void handle(QTcpSocket* socket, DevServerRequest request, const QByteArray& connection) {
    auto held = std::make_shared<HeldResponder>(HeldResponder{socket, request.method == u"HEAD", connection});
    DevServerReply reply = owner_.route(request);
    if (reply.work) {
      const bool started =
          owner_.startOffThread(reply.workOwner, reply.work, [this, held, request](DevServerReply done) {
            owner_.logHandled(request);
            QMetaObject::invokeMethod(this, [this, held, done] { deliver(held, done); });
          });
      if (started) return;
      reply = DevServerReply::error(503);
    }
    owner_.logHandled(std::move(request));
    deliver(held, reply);
  }

  void deliver(const std::shared_ptr<HeldResponder>& held, const DevServerReply& reply) {
    if (reply.hangUp) {
      if (held->socket) held->socket->abort();
    } else if (reply.silent) {
      silent_.push_back(held);
    } else if (reply.delay > 0.0) {
      QTimer::singleShot(int(reply.delay * 1000.0), this, [this, held, reply] { write(*held, reply); });
    } else {
      write(*held, reply);
    }
  }

  void write(const HeldResponder& held, DevServerReply reply) {
    QTcpSocket* socket = held.socket;
    if (!socket || socket->state() != QAbstractSocket::ConnectedState) return;
    if (!held.connection.isEmpty()) reply.withHeader("Connection", held.connection);
    socket->write(reply.head());
    if (!held.headOnly) socket->write(reply.body);
    connections_->answered(socket);
  }

  DevServer& owner_;
  // Children, made on the server thread.
  DevServerConnections* connections_ = nullptr;
  QWebSocketServer* webSockets_ = nullptr;
  std::vector<std::shared_ptr<HeldResponder>> silent_;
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
  // The worker's answers go to the server thread's objects. The work dropped unrun gives its places back.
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

qint64 DevServer::bytesRead() const { return core_ ? core_->bytesRead() : 0; }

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
  // A HEAD is the GET of its route without the body, which the connection leaves out.
  const bool asGet = rule.method == u"GET" && request.method == u"HEAD";
  if (rule.method != u"*" && !asGet && rule.method.compare(request.method, Qt::CaseInsensitive) != 0) return false;
  const auto match = rule.pattern.match(request.path);
  if (!match.hasMatch()) return false;
  request.arguments = match.capturedTexts().mid(1);
  return true;
}

void DevServer::addRoute(const QString& method, const QString& pathPattern, Handler handler, qint64 bodyLimit) {
  std::lock_guard lock(mutex_);
  routes_.append({method, compile(pathPattern), std::move(handler), bodyLimit});
}

void DevServer::addJsonRoute(const QString& method, const QString& pathPattern, Handler handler, qint64 bodyLimit) {
  addRoute(method, pathPattern, std::move(handler), bodyLimit);
}

qint64 DevServer::bodyLimit(const QString& method, const QString& path) const {
  DevServerRequest request;
  request.method = method;
  request.path = path;
  std::lock_guard lock(mutex_);
  const Rule* rule = matchingRule(request);
  return rule ? rule->bodyLimit : kDefaultBodyBytes;
}

void DevServer::setOverride(const QString& path, const DevServerReply& reply, const QString& method) {
  std::lock_guard lock(mutex_);
  overrides_.append({method, QRegularExpression(u'^' + QRegularExpression::escape(path) + u'$'),
                     [reply](const DevServerRequest&) { return reply; }, DevServerRequestGate::kMaxBodyBytes});
}

void DevServer::setOverrideHandler(const QString& method, const QString& pathPattern, Handler handler) {
  std::lock_guard lock(mutex_);
  overrides_.append({method, compile(pathPattern), std::move(handler), DevServerRequestGate::kMaxBodyBytes});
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

DevServer::Handler DevServer::offThread(Handler handler, Owner owner) {
  return [handler = std::move(handler), owner = std::move(owner)](const DevServerRequest& request) {
    DevServerReply reply;
    reply.workOwner = owner(request);
    reply.work = [handler, request] { return DevServer::run(handler, request); };
    return reply;
  };
}

void DevServer::setOffThreadStart(std::function<void()> hook) {
  std::lock_guard lock(mutex_);
  offThreadStart_ = std::move(hook);
}

bool DevServer::startOffThread(const QString& owner, std::function<DevServerReply()> work,
                               std::function<void(DevServerReply)> done) {
  std::shared_ptr<OwnerShares::Place> place = offThreadShares_.take(owner);
  if (!place) return false;
  // The place goes with the work: given back once it has run, before its answer goes (so that an answer means a
  // free place), or as a stop drops the work unrun.
  worker_.start([this, work = std::move(work), done = std::move(done), place = std::move(place)] {
    std::function<void()> started;
    {
      std::lock_guard lock(mutex_);
      started = offThreadStart_;
    }
    if (started) started();
    DevServerReply reply = DevServer::run(work);
    place->release();
    done(std::move(reply));
  });
  return true;
}

QString DevServer::bodyOwner(const DevServerRequest& head) const {
  if (const auto user = AccountRoutes::caller(head, *accounts_)) return AccountStore::budgetKey(*user);
  const QByteArray token = head.header(CommunityRoutes::kTokenField);
  const auto uid = token.isEmpty() ? std::nullopt : community_->sessionUser(QString::fromLatin1(token));
  return uid ? community_->budgetKeyOf(*uid) : QString();
}

const DevServer::Rule* DevServer::matchingRule(DevServerRequest& request) const {
  for (const QList<Rule>* rules : {&overrides_, &routes_}) {
    for (auto rule = rules->rbegin(); rule != rules->rend(); ++rule) {
      if (matches(*rule, request)) return &*rule;
    }
  }
  return nullptr;
}

DevServerReply DevServer::route(DevServerRequest& request) {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    if (const Rule* rule = matchingRule(request)) handler = rule->handler;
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
  DevServerReply reply;
  try {
    reply = handler(request);
  } catch (const BoundedInteger::OutOfRange&) {
    return DevServerReply::error(400);
  }
  // The one place a route's change happens: a HEAD is answered as its GET, without it.
  if (reply.effect && request.method != u"HEAD") reply.effect();
  reply.effect = nullptr;
  return reply;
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

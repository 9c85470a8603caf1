#pragma once
// The local content server: answers the application's REST requests and serves our sample pages and images, for
// the demo (the DevServer program) and for the tests (in process, on a free loopback port).
//
// It runs on a thread of its own, so that a request the main thread sends synchronously is answered while that
// thread waits. Every request is logged (method, path, query, header fields, body), within bounds: the latest
// kLogLimit requests, a body's first kLoggedBodyBytes, the latest kLogBodyBytes of bodies in all (older entries
// keep no body) and the latest kLogHeadBytes of heads, counted as they are held (older entries keep their method
// and their path's first kStrippedPathLength characters only). A test may override what a
// path answers: another status, content type or body (malformed JSON included), a delay, or silence.
//
// Routes and overrides match the decoded path. In a pattern "%ld" and "%d" match a decimal integer (a minus sign
// allowed), "%@" and "{name}" one path segment; what they matched is in DevServerRequest::arguments. A number in a
// path or body beyond the range of BoundedInteger is answered with 400.
// Handlers run on the server thread: they must only touch what is safe from there. One that decodes what a client
// sent (a picture) is wrapped with offThread: it runs whole on the server's worker, one at a time and at most
// kMaxOffThreadAnswers waiting or running, kOffThreadAnswersPerOwner of them one user's (one more is answered 503),
// while the server thread answers every other request; its connection is read no further until its answer went. A
// route takes a body of at most its body limit (kDefaultBodyBytes unless it says more, as the picture routes do): a
// larger one is refused (413) before any of it is read, and a route that needs no body never parses one. A body
// past kDefaultBodyBytes is read only for a request whose head carries a live token (X-User-Token or
// X-Community-Token), within the share of the token's user (DevServerConnections).

#include "DevServerReply.h"
#include "DevServerRequest.h"
#include "OwnerShares.h"
#include "SampleContent.h"

#include <QHostAddress>
#include <QList>
#include <QThreadPool>
#include <QRegularExpression>
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

class AccountStore;
class CommunityStore;
class MessagingHub;
class ContactsStore;
class UserStoreBudget;
class QThread;
class QObject;

class DevServer {
public:
  using Handler = std::function<DevServerReply(const DevServerRequest& request)>;
  // Whose share of the worker a request's work takes: its user as the request proves it, "" for none.
  using Owner = std::function<QString(const DevServerRequest& request)>;

  // The two bases of the content server's interface, below the server root.
  static QString shortBasePath() { return QStringLiteral("/vorlaversion1"); }
  static QString longBasePath() { return QStringLiteral("/vorlaversion1/version1_3"); }

  static constexpr int kLogLimit = 10000;
  static constexpr int kMaxOffThreadAnswers = 8;
  static constexpr int kOffThreadAnswersPerOwner = 2;
  // The body a route takes unless it says otherwise: the largest request of JSON or form fields, pictures aside.
  static constexpr qint64 kDefaultBodyBytes = 64 * 1024;
  static constexpr qsizetype kLoggedBodyBytes = 8 * 1024 * 1024;
  static constexpr qint64 kLogBodyBytes = 32 * 1024 * 1024;
  static constexpr qint64 kLogHeadBytes = 16 * 1024 * 1024;
  static constexpr qsizetype kStrippedPathLength = 256;

  // The scripting routes ("/community/test/...", "/messaging/test/...") force answers and send pushes for anyone
  // who asks: they exist only on a server made for tests or the picture tour.
  enum class Scripting { Off, On };

  // Draws the sample content and registers its routes; call on the main thread.
  explicit DevServer(Scripting scripting = Scripting::Off);
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  // The time a connection may stay silent before it is closed (DevServerConnections), and the clock (seconds,
  // never going back) it, the password reset's window and the age of held messages are measured on: the steady
  // clock unless a test gives its own. Set before start.
  using Clock = std::function<double()>;
  void setIdleTimeout(std::chrono::milliseconds time) { idleTime_ = time; }
  // HTTP connections open at once (DevServerConnections::kMaxConnections unless set before start).
  void setConnectionLimit(int connections) { maxConnections_ = connections; }
  void setClock(Clock clock);

  // Listens on the loopback address; port 0 picks a free one. Returns false when the port cannot be bound.
  bool start(quint16 port = 0, const QHostAddress& address = QHostAddress::LocalHost);
  // Closes every connection, silent ones included.
  void stop();
  bool isRunning() const { return port_ != 0; }
  bool scriptingEnabled() const { return scripting_ == Scripting::On; }
  quint16 port() const { return port_; }
  // "http://127.0.0.1:<port>", and the two bases under it.
  QString rootUrl() const;
  QString baseUrl() const { return rootUrl() + longBasePath(); }
  QString shortBaseUrl() const { return rootUrl() + shortBasePath(); }

  // Any thread. `method` is "GET", "POST"... or "*" for any; a GET route answers a HEAD too, with the head of its
  // answer alone and without its reply's effect: a GET's handler changes nothing as it answers, and puts what the
  // GET changes in the effect (DevServerReply::effect). A later route for the same request wins.
  void addRoute(const QString& method, const QString& pathPattern, Handler handler,
                qint64 bodyLimit = kDefaultBodyBytes);
  // The same, for handlers that answer JSON: return a QJsonObject/QJsonArray, or a DevServerReply for a status.
  void addJsonRoute(const QString& method, const QString& pathPattern, Handler handler,
                    qint64 bodyLimit = kDefaultBodyBytes);
  // The largest body the request of this method and decoded path may have: its route's, or the default where no
  // route is found. An override takes any body the server does.
  qint64 bodyLimit(const QString& method, const QString& path) const;

  // A handler that runs on the worker thread rather than the server thread, within the share of the request's
  // owner (told on the server thread): it answers with reply work.
  static Handler offThread(Handler handler, Owner owner);
  // Called on the worker as each handler wrapped with offThread starts there, so that a test can hold it.
  void setOffThreadStart(std::function<void()> hook);
  // The worker's places taken now: work waiting or running there.
  int offThreadAnswersHeld() const { return int(offThreadShares_.taken()); }
  // Every byte read from the HTTP connections since the server started, each counted as often as it was read.
  qint64 bytesRead() const;

  // Overrides come before routes and last until clearOverrides (the test harness clears them before each case).
  void setOverride(const QString& path, const DevServerReply& reply, const QString& method = QStringLiteral("*"));
  void setOverrideHandler(const QString& method, const QString& pathPattern, Handler handler);
  void clearOverrides();

  // The request log, oldest first.
  QList<DevServerRequest> requests() const;
  QList<DevServerRequest> requests(const QString& path) const;
  int requestCount(const QString& path) const;
  void clearRequests();

  // Clears overrides and the log, puts the community's test switches (forced codes, page size) back, closes the
  // connections held by silent answers and resets the messaging hub. Not from a handler: it waits
  // for the server thread.
  void reset();

  const SampleContent& sampleContent() const { return *content_; }
  // The account set (logins and their tokens) and the community service's state.
  const std::shared_ptr<AccountStore>& accounts() const { return accounts_; }
  const std::shared_ptr<CommunityStore>& community() const { return community_; }
  // The messaging hub and push channel on the server's port (path MessagingHub::path()).
  const std::shared_ptr<MessagingHub>& messagingHub() const { return messagingHub_; }
  // The contacts server's records (ContactsRoutes).
  const std::shared_ptr<ContactsStore>& contacts() const { return contacts_; }
  // What each user keeps in every store, against its own budget (UserStoreBudget; the account set holds it).
  const std::shared_ptr<UserStoreBudget>& budget() const;
  QString messagingUrl() const;

  // Logs the request and answers it as the listening server would, without a socket, running an off-thread
  // handler's work where it is called (a caller that drives the routes in process).
  DevServerReply answer(DevServerRequest request);

private:
  struct Rule {
    QString method;
    QRegularExpression pattern;
    Handler handler;
    qint64 bodyLimit = kDefaultBodyBytes;
  };
  class Core;
  static DevServerReply run(const Handler& handler, const DevServerRequest& request);
  static DevServerReply run(const std::function<DevServerReply()>& work);
  // The reply of the rule the request matches, its work (if any) not run yet.
  DevServerReply route(DevServerRequest& request);
  // Runs `work` on the worker unless its owner's share or every place there is taken, then hands its answer to
  // `done` there, its place given back.
  bool startOffThread(const QString& owner, std::function<DevServerReply()> work,
                      std::function<void(DevServerReply)> done);
  // The user of a live token in the head, by its budget's key: whose share of the room for large bodies the
  // request takes; "" for none.
  QString bodyOwner(const DevServerRequest& head) const;
  // Under the lock: the rule the request matches (its arguments set), overrides first; null for none.
  const Rule* matchingRule(DevServerRequest& request) const;
  void logHandled(DevServerRequest request);

  static double steadySeconds();
  static QRegularExpression compile(const QString& pathPattern);
  static bool matches(const Rule& rule, DevServerRequest& request);
  // Under the lock: appends to the log and lets go of what passes its bounds.
  void log(DevServerRequest request);
  // What the log counts of a request's head: its texts and its fields.
  static qint64 headBytes(const DevServerRequest& request);
  void installSampleRoutes();

  Scripting scripting_ = Scripting::Off;
  std::chrono::milliseconds idleTime_ = std::chrono::seconds(30);
  int maxConnections_ = 512;
  Clock clock_ = steadySeconds;
  std::shared_ptr<SampleContent> content_;
  std::shared_ptr<AccountStore> accounts_;
  std::shared_ptr<CommunityStore> community_;
  std::shared_ptr<MessagingHub> messagingHub_;
  std::shared_ptr<ContactsStore> contacts_;
  mutable std::mutex mutex_;
  QList<Rule> routes_;
  QList<Rule> overrides_;
  QList<DevServerRequest> log_;
  qint64 loggedBodyBytes_ = 0;
  qsizetype oldestLoggedBody_ = 0;  // the entries before it keep no body
  qint64 loggedHeadBytes_ = 0;
  qsizetype oldestLoggedHead_ = 0;  // the entries before it keep no head
  QThread* thread_ = nullptr;
  Core* core_ = nullptr;
  // Declared before the worker: the places of its work are given back as the worker lets go of it.
  OwnerShares offThreadShares_{kMaxOffThreadAnswers, kOffThreadAnswersPerOwner};
  QThreadPool worker_;
  std::function<void()> offThreadStart_;
  std::atomic<quint16> port_ = 0;
  QString host_;
};

#pragma once
// The messaging hub of the local content server: the instant-messaging service and push channel that the
// program's kits reach over a WebSocket on the server's port (docs/MessagingHub.md lists frames, operations and
// codes). A connection counts once its first frame presents a token the account set issued at a login; who sends
// a message or asks for a change is always that connection's user, whatever a frame says. The hub routes private,
// discussion and group messages, holds messages for users who are offline, and closes an account's older
// connection when a newer one authenticates. Push channels (one per running program, each a user's by the token of
// a login, as a messaging connection is) bind their user's own aliases and receive
// the payloads queued for an alias or a user, each kept until a device it reached acknowledges it.
//
// Sockets are handled on the server thread (accept, closeAll, drop); the scripting and inspection calls may come
// from any thread. State lives in memory and outlives a stop of the server.

#include "AccountStore.h"
#include "HeldMessages.h"
#include "MessagingDirectory.h"
#include "MessagingRelayedMessage.h"
#include "MessagingRequestReader.h"
#include "MessagingSendRequest.h"
#include "MessagingSentMessages.h"
#include "RoomBySender.h"
#include "UserStoreBudget.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QWebSocketProtocol>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

class QJsonValue;
class QObject;
class QTcpSocket;
class QTimer;
class QWebSocket;

class MessagingHub {
public:
  static QString path() { return QStringLiteral("/messaging/hub"); }
  // Bounds of what a frame may carry.
  static constexpr qint64 kMaxFrameBytes = 4 * 1024 * 1024;
  static constexpr int kMaxTextLength = 5000;
  static constexpr int kMaxPictureBytes = 2 * 1024 * 1024;
  static constexpr int kMaxNameLength = 40;
  static constexpr int kMaxIds = 500;
  static constexpr int kAuthSeconds = 5;
  static constexpr int kHeldPushLimit = 100;
  // Connections at once: one more is closed at once, before anything of it is read.
  static constexpr int kMaxConnections = 512;
  // A user's push channels at once (a newer messaging connection closes the older one): when one more
  // authenticates the oldest is closed. The aliases of at most as many of a user's devices are kept.
  static constexpr int kMaxPushChannelsPerUser = 8;
  // A connection whose client leaves more than this unread is dropped, the pongs to its pings counted: what it
  // does not read stays in memory. Before its auth a connection has nothing to read but the answer to it. What
  // every connection leaves unread is at most kUnreadBytesHeld: past it, the connection leaving the most goes.
  static constexpr qint64 kMaxUnreadBytes = 32 * 1024 * 1024;
  static constexpr qint64 kMaxUnreadBytesBeforeAuth = 64 * 1024;
  static constexpr qint64 kUnreadBytesHeld = 64 * 1024 * 1024;
  // A message is whole within kUnfinishedSeconds of its own first byte (the rest of a frame, the later frames of
  // a fragmented text), or its connection is dropped; what every connection holds of unfinished messages is at
  // most kUnfinishedBytesHeld: past it, the connection holding the most goes. Before its auth a connection's
  // frames and messages are at most kMaxAuthFrameBytes.
  static constexpr double kUnfinishedSeconds = 10.0;
  static constexpr qint64 kUnfinishedBytesHeld = 64 * 1024 * 1024;
  static constexpr qint64 kMaxAuthFrameBytes = 64 * 1024;
  // A burst of requests read at once is answered in runs of this many: the sockets written to send what they
  // hold, so that clients work on the first answers and messages while the hub handles the rest.
  static constexpr int kFramesInARun = 64;
  // A frame may hold a JSON array of requests (and, to a connection that asked for them at its auth, of answers
  // and events); one holding more elements than this is refused whole.
  static constexpr int kMaxFrameElements = 256;

  explicit MessagingHub(std::shared_ptr<AccountStore> accounts);
  ~MessagingHub();
  MessagingHub(const MessagingHub&) = delete;
  MessagingHub& operator=(const MessagingHub&) = delete;

  // Server thread. The object that the hub's work from other threads is queued to (null once the server
  // stops); takes an upgraded connection (and the socket under it, whose arrivals it watches), one on another
  // path is closed; closes every connection.
  void setThreadContext(QObject* context);
  // The clock (seconds, never going back) held messages are dated on: the steady clock unless the server gives
  // its own. Set before the server starts.
  void setClock(std::function<double()> clock);
  void accept(std::unique_ptr<QWebSocket> socket, QTcpSocket* transport);
  void closeAll();
  // Every look at the clock for messages held too long (a sweep of each connection holding one, every
  // kHoldingSweepSeconds) is counted, so that a test on its own clock knows one has looked since it set it.
  static constexpr double kHoldingSweepSeconds = 0.25;
  qint64 holdingSweeps() const;
  // What every connection holds of messages not yet whole, and leaves unread.
  qint64 unfinishedBytes() const;
  qint64 unreadBytes() const;

  // Any thread: closes every connection of the user (all of them for an empty id), as a network failure would.
  void drop(const QString& userId = {});
  // Any thread: the connections and push channels that authenticated with a token a login, a password reset or a
  // change ended are closed (a messaging connection told "kicked" first); the device that made the login or change
  // keeps its own under its new token.
  void endSessions(const AccountStore::TokenEnding& ending);

  // Scripting (any thread): an operation answers `code` (0 clears), or answers after `seconds` of real time.
  void forceCode(const QString& op, int code);
  void setDelay(const QString& op, double seconds);
  void clearScripts();
  // Back to the sample state: every connection closed, scripts, records, held messages and aliases forgotten.
  void reset();

  // Pushes: a payload for the push channels that bound the alias, or for the push channels that presented the
  // user's token. Held until one of them acknowledges it, at most kHeldPushLimit per address, shared out by the
  // user whose doing each is (`causer`, whose budget counts it meanwhile; none for the server's own): past them the
  // oldest of the causer holding the most there goes (HeldMessages' rule). Each connection gets every held push of
  // its addresses once, the oldest first.
  void queuePushToAlias(const QString& alias, const QJsonObject& payload, const QString& causer = {});
  void queuePushToUser(const QString& userId, const QJsonObject& payload);
  // The pushes held for the alias whose payload `about` picks go, given back to whoever caused them.
  void dropPushesToAlias(const QString& alias, const std::function<bool(const QJsonObject& payload)>& about);
  // Who may bind an alias: only the user it belongs to (the content server says: the community user of the user's
  // own login). Without it no alias is bound. Set before the server starts.
  using AliasOwnership = std::function<bool(const QString& alias, const QString& userId)>;
  void setAliasOwnership(AliasOwnership owns);
  // Pushes not yet acknowledged.
  int heldPushCountForAlias(const QString& alias) const;
  int heldPushCountForUser(const QString& userId) const;

  // Any thread: the user's name or portrait changed. The messaging connections of the users who show it are told
  // ("ev" "user"): who shares a discussion, a group or a private conversation with it, or is its contact (a
  // friend, or a friend request either way, as `contactsOf` answers); their programs ask for the card again.
  void userChanged(const QString& userId);
  using ContactsOf = std::function<QSet<QString>(const QString& userId)>;
  void setContactsOf(ContactsOf contactsOf);

  // Any thread: a contact notification (system conversation, "VL:ContactNtf" "Request") from one user to another,
  // as the contacts server sends it for a friend request. A repeated request's notice replaces the one still held
  // for the receiver, and is not sent when that one is not held (the receiver had it).
  void deliverContactRequest(const QString& fromUserId, const QString& toUserId, const QString& text,
                             bool repeated = false);

  // Inspection (any thread).
  bool isOnline(const QString& userId) const;
  bool isGroupMember(const QString& groupId, const QString& userId) const;
  std::optional<MessagingDirectory::Discussion> discussion(const QString& id) const;
  bool isAliasBound(const QString& alias) const;
  // Messages the user has not yet received (held while offline), and their bytes.
  int heldCount(const QString& userId) const;
  qint64 heldBytes(const QString& userId) const;

  // A send's arguments as read from Qt's object of the request (what MessagingRequestReader reads from the text),
  // and the limits it must keep: a target, an object name of at most 64 units, a type that can be sent, the
  // lengths of the text and the pictures.
  static MessagingSendRequest sendRequestFrom(const QJsonObject& frame);
  static bool acceptable(const MessagingSendRequest& request);

private:
  struct Peer;
  struct HeldPush {
    qint64 id = 0;
    QJsonObject payload;
    QString causer;  // the budget key of the user whose doing it is; empty for the server's own
    UserStoreBudget::Charge charge;  // in the causer's budget
  };
  struct HeldPushes {
    std::vector<HeldPush> pushes;  // the oldest first
    RoomBySender room;       // one a push
  };
  struct Reply {
    int code = 0;
    QJsonObject data;
    QByteArray writtenData;  // the data's JSON, when the answer is written without an object
  };

  void seed();
  void onFrame(QWebSocket* socket, const QString& text);
  // A frame the request reader left, read through Qt's parser; answers the count of its requests.
  int handleParsed(QWebSocket* socket, const QByteArray& utf8);
  // One request of a frame; false once its connection is closing, so that the frame's later requests are left.
  // A send read directly comes with its arguments (`read`); any other request as Qt's object of it.
  bool handle(QWebSocket* socket, const MessagingRequestReader::Request& request);
  bool handle(QWebSocket* socket, const QJsonValue& request);
  bool handle(QWebSocket* socket, const QString& op, qint64 id, const QJsonObject& frame,
              const MessagingSendRequest* read);
  void onClosed(QWebSocket* socket);
  using Peers = std::map<QWebSocket*, std::unique_ptr<Peer>>;
  void erasePeer(Peers::iterator found);
  // After the WebSocket read what arrived: the pongs it wrote count as unread, and what is not yet a whole message
  // as held.
  void afterArrival(QWebSocket* socket);
  // Qt's socket wrote some of what the connection left unread.
  void afterWrite(QWebSocket* socket);
  void onTextFrame(QWebSocket* socket, qsizetype length, bool last);
  void updateHeld(Peer& peer);
  void sweepHoldingTime();
  // Every `kFramesInARun` requests, makes the sockets that hold frames send them.
  void sendRun(int handled);
  void answer(QWebSocket* socket, qint64 id, const QString& op, const Reply& reply);
  // Queues one answer or event for the socket: while a frame is handled, what a batching connection gets goes
  // out together as array frames at its end (writeOutboxes); otherwise, and to other connections, at once.
  void post(QWebSocket* socket, const QByteArray& element);
  void writeOutbox(QWebSocket* socket);
  void writeOutboxes();
  void dropIfUnread(Peer& peer);
  // Past a bound on what every connection holds together, drops the connections holding the most (`peer` first
  // among equals) until the rest keep it.
  void dropLargest(Peer& peer, qint64 Peer::*held, qint64 MessagingHub::*total, qint64 bound);
  // Closes the connection as a lost network would, after the request at hand (which may still name it); what it
  // held counts no more.
  void dropPeer(Peer& peer);
  // The peer is closing: nothing it holds is counted any more, nor will it be dropped.
  void stopCounting(Peer& peer);
  std::size_t connectionCount() const;
  // A user of the account set, named by the id as the hub writes it ("1101", never "01101" or "+1101").
  bool isUser(const QString& id) const;
  // The users among an id list; nothing for a list of more than kMaxIds.
  std::optional<QStringList> userIds(const QJsonValue& value) const;
  // What the socket still has queued goes first; nothing more is queued for it.
  void closePeer(QWebSocket* socket, QWebSocketProtocol::CloseCode code);
  Reply authenticate(QWebSocket* socket, const QJsonObject& frame);
  void afterAuthentication(QWebSocket* socket);
  Reply perform(Peer& peer, const QString& op, const QJsonObject& frame, const MessagingSendRequest* read);
  Reply send(Peer& peer, MessagingSendRequest request);
  static Reply sentAnswer(qint64 messageId, qint64 sentTime);
  Reply discussionOp(Peer& peer, const QString& op, const QJsonObject& frame);
  Reply accountOp(Peer& peer, const QString& op, const QJsonObject& frame);
  Reply pushOp(Peer& peer, const QString& op, const QJsonObject& frame);
  void deliver(const QString& userId, const QJsonObject& message, const QString& key = {});
  // A message event (written with `left` 0) from `senderId` to one of its recipients, the same frame for every
  // recipient; false when the recipient is offline and the message cannot be held (under `key`, HeldMessages).
  bool deliver(const QString& userId, const QString& senderId, const QByteArray& event, const QString& key = {});
  void deliverAsUser(const QString& recipient, QJsonObject message, const QString& key = {});
  void noticeDiscussion(const MessagingDirectory::Discussion& discussion, const QString& actorId,
                        const QString& operation, const QStringList& alsoTell);
  void sendEvent(QWebSocket* socket, const QJsonObject& event) { post(socket, compact(event)); }
  static QByteArray compact(const QJsonObject& object);
  void sendHistory(QWebSocket* socket, const QString& userId, bool fresh);
  // Sends the peer the held pushes of its addresses that this connection has not had yet.
  void flushPushes(Peer& peer);
  // Closes the user's oldest push channels past kMaxPushChannelsPerUser.
  void closeOldestPushChannels(const QString& userId);
  // The channel's aliases, kept for the user's latest kMaxPushChannelsPerUser devices.
  QSet<QString>& aliasesOf(const Peer& peer);
  QStringList pushAddresses(const Peer& peer) const;
  // A push channel's aliases are its user's on its device: another user's channel on the device has none of them.
  static QString channelOf(const Peer& peer);
  Reply acknowledgePush(const Peer& peer, const QJsonObject& frame);
  // A copy, since writing to one may close it; an account seldom has more than one connection.
  using Sockets = QVarLengthArray<QWebSocket*, 4>;
  Sockets socketsOf(const QString& userId, bool push) const;
  void dropOnThread(const QString& userId);
  void queuePush(const QString& address, const QJsonObject& payload, const QString& causer);
  // Under the lock: false when the push is not held (past its causer's budget, or its share of the address).
  bool holdPush(const QString& address, HeldPush push);
  void dropPush(HeldPushes& held, qsizetype index);
  static qint64 pushCost(const HeldPush& push);
  int heldPushCount(const QString& address) const;
  void releasePushes();
  // Runs `work` on the server thread, waiting for it when called from elsewhere.
  void onServerThread(const std::function<void()>& work);

  std::shared_ptr<AccountStore> accounts_;
  mutable std::recursive_mutex mutex_;
  MessagingDirectory directory_;
  HeldMessages held_;
  MessagingSentMessages sent_;
  ContactsOf contactsOf_;
  Peers peers_;
  qint64 unfinishedBytes_ = 0;  // what every peer holds of messages not yet whole
  qint64 unreadBytes_ = 0;  // what every peer leaves unread, as last looked at
  qint64 holdingSweeps_ = 0;
  QHash<QString, int> forcedCodes_;
  QHash<QString, double> delays_;
  QHash<QString, QSet<QString>> aliases_;  // channelOf (user and device token) -> aliases
  QHash<QString, QStringList> aliasChannels_;  // user -> the keys of its aliases_, the latest used last
  AliasOwnership aliasOwnership_;
  std::unordered_map<QString, HeldPushes> heldPushes_;  // by "alias:" or "user:" address
  QList<QJsonObject> seeded_;
  QObject* context_ = nullptr;
  QTimer* holdingSweep_ = nullptr;  // the context's: runs while a peer holds an unfinished message
  qint64 nextMessageId_ = 1;
  qint64 nextPushId_ = 1;
  qint64 nextAuthentication_ = 1;
  std::function<double()> clock_;
  int framesSinceRun_ = 0;
  bool handlingFrame_ = false;
  std::vector<QWebSocket*> outboxes_;  // sockets that have answers or events queued
};

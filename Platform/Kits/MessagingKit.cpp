/*
 * Keeps one user's chat session with the messaging hub: it logs in, reconnects, stores what
 * arrives, sends messages, and tells the application through delegates and notifications. A login
 * from connectWithToken or reconnect ends in onAuthenticated, which opens that user's store and
 * asks for the history; events then enter through onEvent. connectGeneration_ ties a login's
 * answer to the attempt that made it, and userId_ decides whose store an answer may touch. A
 * message being sent waits in sending_ under a serial until its answer moves it to the store.
 * expectUser or a login opens the store that the conversation calls read and write.
 */
#include "Kits/MessagingKit.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/OutsideName.h"
#include "Foundation/OutsideText.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"
#include "Foundation/Settings.h"
#include "Foundation/SystemLog.h"
#include "Kits/MessagingConnection.h"
#include "Kits/MessagingErrorCode.h"
#include "Kits/MessagingFrame.h"
#include "Shared/MessagingJsonText.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIApplication.h"

#include <QBuffer>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <algorithm>
#include <map>

namespace {

constexpr int kThumbnailSide = 240;
constexpr int kOriginalSide = 1280;
// Counted before base64, which adds a third: 2,097,152 bytes become 2,796,204 characters in the
// request.
constexpr qsizetype kMaxPictureBytes = 2 * 1024 * 1024;
constexpr int kAlertLength = 40;
constexpr int kDiscussionConversation = 2;
constexpr int kGroupConversation = 3;

// The total unread count covers just these types, so a new conversation type has to be added here
// to be counted.
const QList<int> kAllTypes = {1, 2, 3, 4, 5, 6, 7, 8};

// Shrinks the image to fit a square and never enlarges it: with a side of 1280, 2560x1280 becomes
// 1280x640, while 200x100 keeps its size. The result is empty when nothing could be written or the
// JPEG is over the limit, and sendImageMessage takes that as a refusal.
QString jpegBase64(const QImage& image, int side, int quality) {
  const QImage scaled = image.width() > side || image.height() > side
                            ? image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                            : image;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // JPEG has no alpha channel, so the image is brought to a format without one before it is
  // written.
  scaled.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", quality);
  return bytes.size() > kMaxPictureBytes ? QString() : QString::fromLatin1(bytes.toBase64());
}

// Gives the "cType" of a local notification. Type 4 has no case of its own and shares "CR" with
// any unlisted number.
QString conversationCode(int type) {
  switch (type) {
    case 1: return QStringLiteral("PR");
    case 2: return QStringLiteral("DS");
    case 3: return QStringLiteral("GRP");
    case 5: return QStringLiteral("CS");
    case 6: return QStringLiteral("SYS");
    case 7: return QStringLiteral("MC");
    case 8: return QStringLiteral("MP");
    default: return QStringLiteral("CR");
  }
}

QString summary(const MessagingMessage& message) {
  return message.kind() == MessagingMessageKind::Text ? message.text().left(kAlertLength) : message.summary();
}

// A service call's answer split into its success and its error.
MessagingConnection::Answer splitAnswer(std::function<void(const MessagingAnswerData& data)> success,
                                        MessagingKit::Error error) {
  // Code 0 goes to the success block and any other to the error block, so at most one of them
  // runs. Either may be empty.
  return [success = std::move(success), error = std::move(error)](int code, const MessagingAnswerData& data) {
    if (code == 0) {
      if (success) success(data);
    } else if (error) {
      error(code);
    }
  };
}

// A store file name from a hub's user id, whatever characters it holds.
QString fileNameFor(const QString& userId) { return OutsideName::segment(userId) + QStringLiteral(".sqlite"); }

}  // namespace

// Built on the first call through the default constructor, so the shared kit is one that presents
// local notifications.
MessagingKit& MessagingKit::sharedKit() {
  static MessagingKit kit;
  return kit;
}

// Reads back what receive put under "message". A notification without it gives a
// default-constructed message, not an error.
MessagingMessage MessagingKit::dispatchedMessage(const Notification& notification) {
  return notification.userInfo.value(QStringLiteral("message")).value<MessagingMessage>();
}

MessagingKit::MessagingKit() : presentsNotifications_(true) {}

// The folder takes the place of the sandbox's library folder in openStore; an empty one falls back
// to the sandbox.
MessagingKit::MessagingKit(const QString& storeFolder) : storeFolder_(storeFolder) {}

MessagingKit::~MessagingKit() = default;

// A configured address wins. Otherwise it is derived from the server root: https becomes wss and
// any other scheme ws, and a root path of /api/ becomes /api/messaging/hub. A root without a host
// gives an empty URL, which openConnection answers with ServerUnavailable.
QUrl MessagingKit::hubURL() {
  const QString configured = Settings::stringValue(QStringLiteral("messagingHubURL"));
  if (!configured.isEmpty()) return QUrl(configured);
  QUrl root(Settings::stringValue(QStringLiteral("serverRoot")));
  if (!root.isValid() || root.host().isEmpty()) return {};
  root.setScheme(root.scheme() == u"https" ? QStringLiteral("wss") : QStringLiteral("ws"));
  QString path = root.path();
  while (path.endsWith(u'/')) path.chop(1);
  root.setPath(path + QStringLiteral("/messaging/hub"));
  return root;
}

// An id is a whole number in its one plain spelling, from 1 to 2^53 - 1. "0" and "007" are refused
// for their first digit; 9007199254740991 passes and 9007199254740992 fails the last comparison.
bool MessagingKit::isUserId(const QString& id) {
  // 2^53 - 1 has 16 digits.
  if (id.isEmpty() || id.size() > 16 || id.front() == u'0') return false;
  // Compared with the ASCII digits because QChar::isDigit would also accept the digits of other
  // scripts.
  if (!std::all_of(id.begin(), id.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) return false;
  // Sixteen digits at most always fit a 64-bit number, so the conversion cannot overflow.
  return id.toLongLong() <= MessagingFrame::kMaxId;
}

// The content is outside text, so the requester counts only when it is a well-formed user id. The
// empty result, also given for any other kind of message, is what receive tests to drop a
// notification.
QString MessagingKit::contactRequester(const MessagingMessage& message) {
  if (message.kind() != MessagingMessageKind::ContactNotification) return {};
  const QString requester = message.content.value(u"sourceUserId").toString();
  return isUserId(requester) ? requester : QString();
}

// Code 0 alone does not make a login: the answer must also name a user, because that id picks the
// store file and decides which messages are the user's own. Callers treat nullopt like a failed
// login.
std::optional<QString> MessagingKit::authenticatedUser(const MessagingAnswerData& data) {
  const QString userId = data.value(u"userId").toString();
  if (isUserId(userId)) return userId;
  // The log gets the length of the refused text, not the text itself.
  NSLog(QStringLiteral("Messaging: the hub's login named no user id (%1 characters); refused").arg(userId.size()));
  return std::nullopt;
}

void MessagingKit::initWithAppKey(const QString& appKey) { appKey_ = appKey; }

void MessagingKit::recordLaunchOptions(const QVariantMap& launchOptions) { launchOptions_ = launchOptions; }

void MessagingKit::recordLocalNotificationEvent(const QVariantMap& userInfo) { localNotifications_.append(userInfo); }

// Opens the user's store before the hub has answered a login. It does nothing once a user is set,
// so it cannot swap the store under a running session; if the hub later names someone else,
// onAuthenticated opens that user's store instead.
void MessagingKit::expectUser(const QString& userId) {
  if (!userId_.isEmpty() || !isUserId(userId)) return;
  userId_ = userId;
  publishUserId();
  openStore();
}

// Starts a new attempt and makes the answers of earlier ones stale by raising the generation. The
// outcome goes to one of the three blocks, and each status change is reported besides.
void MessagingKit::connectWithToken(const QString& token, Success success, Error error, TokenIncorrect tokenIncorrect) {
  const quint64 generation = ++connectGeneration_;
  reconnect_.restart();
  // Without this, a session that was once kicked would not reconnect after a later loss, since
  // onLost returns while the flag is set.
  kicked_ = false;
  token_ = token;
  changeStatus(MessagingConnectionStatus::Connecting);
  if (token.isEmpty()) {
    connection_.reset();
    // Answered from the run loop, so the caller's block does not run inside this call. The
    // generation is compared again there: a connect, disconnect or logout made meanwhile drops the
    // answer.
    later([this, generation, tokenIncorrect = std::move(tokenIncorrect)] {
      if (generation != connectGeneration_) return;
      changeStatus(MessagingConnectionStatus::TokenIncorrect);
      if (tokenIncorrect) tokenIncorrect();
    });
    return;
  }
  openConnection(token, [this, generation, success = std::move(success), error = std::move(error),
                         tokenIncorrect = std::move(tokenIncorrect)](int code, const MessagingAnswerData& data) {
    // The state now belongs to a newer attempt or to a closed session, so a stale answer changes
    // nothing and only tells its caller that it was cancelled.
    if (generation != connectGeneration_) {
      if (error) error(int(MessagingErrorCode::ConnectionCancelled));
      return;
    }
    const auto user = code == 0 ? authenticatedUser(data) : std::nullopt;
    if (user) {
      // The set of users refreshed so far starts over with a new connect. A reconnect after a lost
      // line goes through reconnect, which keeps it.
      currentUsers_.clear();
      onAuthenticated(*user);
      if (success) success(userId_);
    } else if (code == int(MessagingErrorCode::TokenIncorrect)) {
      // No retry follows a refused token, since reconnect would send the same one again.
      changeStatus(MessagingConnectionStatus::TokenIncorrect);
      if (tokenIncorrect) tokenIncorrect();
    } else {
      // Before the block: it may connect again, which replaces the attempt waiting.
      retryAfterFailedLogin();
      // Code 0 gets here when the answer named no valid user. It is reported as NotAuthenticated
      // because an error block given 0 would read it as success.
      if (error) error(code == 0 ? int(MessagingErrorCode::NotAuthenticated) : code);
    }
  });
}

// Only the next reconnect uses the new token; the present connection is left as it is. An empty
// token is ignored because onLost takes an empty token_ for a session that has ended.
void MessagingKit::renewToken(const QString& token) {
  if (!token.isEmpty()) token_ = token;
}

// Connect and reconnect share this step. The connection object and its two handlers are made once
// and reopened for later attempts, until an empty token or a reset drops the object.
void MessagingKit::openConnection(const QString& token, std::function<void(int, const MessagingAnswerData&)> answered) {
  if (!connection_) {
    connection_ = std::make_unique<MessagingConnection>([this](const MessagingFrame& frame) { onEvent(frame); },
                                                        [this] { onLost(); });
  }
  const QUrl url = hubURL();
  if (!url.isValid() || url.isEmpty()) {
    // A missing hub address is answered from the run loop like any other failure, so callers need
    // to handle only one order of events.
    later([answered = std::move(answered)] { answered(int(MessagingErrorCode::ServerUnavailable), {}); });
    return;
  }
  connection_->open(url, {{QStringLiteral("token"), token}}, std::move(answered));
}

// Both ways of logging in end here, and the order matters: openStore names its file from userId_,
// and the sync request below asks the opened store whether it is empty.
void MessagingKit::onAuthenticated(const QString& userId) {
  // The same user logging in again keeps the profile set earlier; another user must not inherit
  // it.
  if (userId != userId_) currentUserInfo_.reset();
  userId_ = userId;
  publishUserId();
  reconnect_.opened();
  openStore();
  changeStatus(MessagingConnectionStatus::Connected);
  // "fresh" tells the hub that this store holds nothing yet. A failed sync is only logged, and the
  // login stands.
  connection_->request(QStringLiteral("sync"), {{QStringLiteral("fresh"), store_.isEmpty()}},
                       [](int code, const MessagingAnswerData&) {
                         if (code != 0) NSLog(QStringLiteral("Messaging: history sync failed: %1").arg(code));
                       });
}

// The file name comes from userId_, so that has to be set first. Each login calls this, also when
// expectUser has opened a store already.
void MessagingKit::openStore() {
  const QString folder =
      storeFolder_.isEmpty() ? Sandbox::libraryDirectory() + QStringLiteral("/Messaging") : storeFolder_;
  store_.open(folder + u'/' + fileNameFor(userId_));
}

// Copies userId_ to where other threads may read it under the lock; userId_ itself is read without
// one. Every change of userId_ has to be followed by this call, or those threads go on seeing the
// previous user.
void MessagingKit::publishUserId() {
  std::lock_guard lock(publishedMutex_);
  publishedUserId_ = userId_;
}

// The string is copied while the lock is held, so publishUserId cannot replace it halfway through.
QString MessagingKit::currentUserIdFromAnyThread() const {
  std::lock_guard lock(publishedMutex_);
  return publishedUserId_;
}

// Ends the connection but keeps the user, the token and the open store, so conversations can still
// be read. Raising the generation makes the answer of a login under way stale.
void MessagingKit::disconnect() {
  ++connectGeneration_;
  reconnect_.cancel();
  if (connection_) connection_->close();
  if (status_ != MessagingConnectionStatus::Unconnected) changeStatus(MessagingConnectionStatus::Unconnected);
}

// Goes further than disconnect: the user, the token, the cached profiles and the store go too.
// Entries in sending_ stay; an answer that arrives while no user or another one is set finds a
// different userId_ and stores nothing.
void MessagingKit::logout() {
  ++connectGeneration_;
  reconnect_.cancel();
  if (connection_) connection_->close();
  token_.clear();
  userId_.clear();
  publishUserId();
  currentUserInfo_.reset();
  currentUsers_.clear();
  changedUsers_.clear();
  store_.close();
  notifications_.clear();
  changeStatus(MessagingConnectionStatus::SignUp);
}

void MessagingKit::onEvent(const MessagingFrame& frame) {
  switch (frame.kind) {
    case MessagingFrame::Kind::Message: receive(frame.message, frame.left, frame.contentJson); break;
    case MessagingFrame::Kind::Kicked: onKicked(); break;
    case MessagingFrame::Kind::User: onUserChanged(frame.userId); break;
    case MessagingFrame::Kind::Push:  // pushes come through the push kit's own channel
    case MessagingFrame::Kind::Answer: break;
  }
}

// The flag is set before the connection is closed: if closing reports a loss, onLost returns at
// once instead of reconnecting and taking the session back from the other client.
void MessagingKit::onKicked() {
  kicked_ = true;
  ++connectGeneration_;
  reconnect_.cancel();
  if (connection_) connection_->close();
  changeStatus(MessagingConnectionStatus::KickedOfflineByOtherClient);
}

// The id is outside text, so only one that passes isUserId goes on, and the log gets its length
// alone.
void MessagingKit::onUserChanged(const QString& userId) {
  if (!isUserId(userId)) {
    NSLog(QStringLiteral("Messaging: a changed user named no user id (%1 characters); ignored").arg(userId.size()));
    return;
  }
  changedUsers_.changed(userId);
}

// Asks the application for the user again and announces the result. The held name is read before
// the request because refreshUserInfoCache overwrites it, and observers get it as "previousName";
// it is empty when nothing was held.
void MessagingKit::askForChangedUser(const QString& userId, std::function<void()> answered) {
  const auto held = getUserInfoCache(userId);
  currentUsers_.remove(userId);
  requestUserInfo(userId, [weak = weakFactory_.weakPtr(), userId, previous = held ? held->name : QString(),
                           answered = std::move(answered)](const MessagingUserInfo& user) {
    // The data source answers in its own time, and the kit may be gone by then.
    if (!weak) return;
    // Saved before the notification is posted, so an observer that reads the cache finds the new
    // record.
    weak->refreshUserInfoCache(user, userId);
    NotificationCenter::defaultCenter().postNotificationName(
        userInfoChangedNotification, weak.get(), QVariantMap{{"userId", userId}, {"previousName", previous}});
    answered();
  });
}

// A kick and a logout both end the session for good, the second by clearing the token; any other
// loss leads to a new attempt.
void MessagingKit::onLost() {
  if (kicked_ || token_.isEmpty()) return;
  changeStatus(MessagingConnectionStatus::NetworkUnavailable);
  reconnect_.retry([this] { reconnect(); });
}

// Logs in again with the latest token. It reads the generation without raising it, so the attempt
// still belongs to the last connect, and a disconnect, logout, kick or new connect makes its
// answer stale. No caller waits for it, so a stale answer is dropped silently.
void MessagingKit::reconnect() {
  const quint64 generation = connectGeneration_;
  changeStatus(MessagingConnectionStatus::Connecting);
  openConnection(token_, [this, generation](int code, const MessagingAnswerData& data) {
    if (generation != connectGeneration_) return;
    const auto user = code == 0 ? authenticatedUser(data) : std::nullopt;
    if (user) onAuthenticated(*user);
    else if (code == int(MessagingErrorCode::TokenIncorrect)) changeStatus(MessagingConnectionStatus::TokenIncorrect);
    else retryAfterFailedLogin();
  });
}

// Ends a failed login the way onLost ends a lost line, with the same status and another reconnect.
// A refused token does not come here.
void MessagingKit::retryAfterFailedLogin() {
  // A socket the hub answered without naming a user, or whose login it refused, is not kept open meanwhile.
  if (connection_) connection_->close();
  changeStatus(MessagingConnectionStatus::NetworkUnavailable);
  reconnect_.retry([this] { reconnect(); });
}

// The kit holds its delegates and data source weakly, so it does not keep them alive, and each use
// has to lock the pointer first.
void MessagingKit::setConnectionStatusDelegate(std::weak_ptr<MessagingConnectionStatusDelegate> delegate) {
  statusDelegate_ = std::move(delegate);
}

void MessagingKit::setReceiveMessageDelegate(std::weak_ptr<MessagingReceiveMessageDelegate> delegate) {
  receiveDelegate_ = std::move(delegate);
}

void MessagingKit::setUserInfoDataSource(std::weak_ptr<MessagingUserInfoDataSource> dataSource) {
  dataSource_ = std::move(dataSource);
}

// Passes the question to the application and cuts the name to its bounds before the caller sees
// it. Without a data source the completion does not run.
void MessagingKit::requestUserInfo(const QString& userId,
                                   std::function<void(const MessagingUserInfo& userInfo)> completion) {
  const auto source = dataSource_.lock();
  if (!source) return;
  source->getUserInfoWithUserId(userId, [completion = std::move(completion)](const MessagingUserInfo& info) {
    if (completion) completion(bounded(info));
  });
}

void MessagingKit::setCurrentUserInfo(const MessagingUserInfo& userInfo) {
  refreshUserInfoCache(userInfo, userInfo.userId);
  // Any user's record is cached, but only the logged-in user's becomes the current one. The test
  // for an empty userId_ matters before a login, when a record without an id would otherwise match
  // it.
  if (!userId_.isEmpty() && userInfo.userId == userId_) currentUserInfo_ = bounded(userInfo);
}

// The record is filed under the id that was asked for, whatever id it carries itself, so an answer
// naming someone else cannot overwrite that person's record.
void MessagingKit::refreshUserInfoCache(const MessagingUserInfo& userInfo, const QString& userId) {
  MessagingUserInfo record = bounded(userInfo);
  record.userId = userId;
  store_.saveUser(record);
  currentUsers_.insert(userId);
}

std::optional<MessagingUserInfo> MessagingKit::getUserInfoCache(const QString& userId) const {
  // A store written before names were bounded may hold a whole one.
  auto user = store_.user(userId);
  if (user) user = bounded(*user);
  return user;
}

MessagingUserInfo MessagingKit::bounded(MessagingUserInfo user) {
  user.name = OutsideText::name(user.name);
  return user;
}

int MessagingKit::unreadCount(const QList<int>& conversationTypes) const {
  return store_.unreadCount(conversationTypes);
}

int MessagingKit::getTotalUnreadCount() const { return store_.unreadCount(kAllTypes); }

int MessagingKit::getUnreadCount(int conversationType, const QString& targetId) const {
  return store_.unreadCount(conversationType, targetId);
}

bool MessagingKit::clearMessagesUnreadStatus(int conversationType, const QString& targetId) {
  return store_.clearUnread(conversationType, targetId);
}

std::optional<MessagingConversation> MessagingKit::getConversation(int conversationType,
                                                                   const QString& targetId) const {
  return store_.conversation(conversationType, targetId);
}

QList<MessagingConversation> MessagingKit::getConversationList(const QList<int>& conversationTypes) const {
  return store_.conversations(conversationTypes);
}

QList<MessagingMessage> MessagingKit::getLatestMessages(int conversationType, const QString& targetId,
                                                        int count) const {
  return store_.latestMessages(conversationType, targetId, count);
}

QList<MessagingMessage> MessagingKit::getLatestShownMessages(int conversationType, const QString& targetId,
                                                             int count) const {
  return store_.latestShownMessages(conversationType, targetId, count);
}

bool MessagingKit::setConversationToTop(int conversationType, const QString& targetId, bool isTop) {
  return store_.setTop(conversationType, targetId, isTop);
}

bool MessagingKit::removeConversation(int conversationType, const QString& targetId) {
  return store_.remove(conversationType, targetId);
}

bool MessagingKit::clearMessages(int conversationType, const QString& targetId) {
  return store_.clearMessages(conversationType, targetId);
}

bool MessagingKit::saveTextMessageDraft(int conversationType, const QString& targetId, const QString& draft) {
  return store_.setDraft(conversationType, targetId, draft);
}

// An unknown conversation and one without a draft both give an empty string.
QString MessagingKit::getTextMessageDraft(int conversationType, const QString& targetId) const {
  const auto conversation = store_.conversation(conversationType, targetId);
  return conversation ? conversation->draft : QString();
}

// For the text hi the content is written as {"text":"hi"} and used for both the request and the
// store.
qint64 MessagingKit::sendTextMessage(int conversationType, const QString& targetId, const QString& text,
                                     SentAnswer success, Error error) {
  // A text's content is one member: written directly, as the rest of the request is, and stored as written. A
  // lone surrogate, which the written text does not carry, keeps the object as given for the store.
  QByteArray written;
  written += "{\"text\":";
  MessagingJsonText::appendQuoted(written, text);
  written += '}';
  // An empty object tells send to store the written bytes. Text with a lone surrogate gives a
  // filled object instead, and send then leaves the written bytes out of the store.
  const QJsonObject content = text.isValidUtf16() ? QJsonObject() : QJsonObject{{QStringLiteral("text"), text}};
  return send(conversationType, targetId, MessagingMessage::kText, content, std::move(success), std::move(error),
              written);
}

// Both sizes are made before anything is sent. A null image, a failed encoding or a JPEG over the
// limit in either size refuses the message: the error comes from the run loop and the result is 0,
// whereas a message kept for sending has an id below 0.
qint64 MessagingKit::sendImageMessage(int conversationType, const QString& targetId, const QImage& image,
                                      SentAnswer success, Error error) {
  const QString thumbnail = image.isNull() ? QString() : jpegBase64(image, kThumbnailSide, 70);
  const QString original = image.isNull() ? QString() : jpegBase64(image, kOriginalSide, 85);
  if (thumbnail.isEmpty() || original.isEmpty()) {
    later([error = std::move(error)] {
      if (error) error(int(MessagingErrorCode::InvalidRequest));
    });
    return 0;
  }
  return send(conversationType, targetId, MessagingMessage::kPicture,
       {{QStringLiteral("thumbnail"), thumbnail}, {QStringLiteral("original"), original}}, std::move(success),
       std::move(error));
}

// Registers the message in sending_, sends the request, and lets the answer decide how the message
// is stored. The returned id is the one that isSending and resendMessage take.
qint64 MessagingKit::send(int conversationType, const QString& targetId, const QString& objectName,
                          const QJsonObject& content, SentAnswer success, Error error,
                          const QByteArray& writtenContent) {
  // Every message pays this request: it is written directly into one block, not built as an object first.
  const QByteArray written =
      writtenContent.isEmpty() ? QJsonDocument(content).toJson(QJsonDocument::Compact) : writtenContent;
  // The id and the time stay 0 until startSending fills them in. The sender is the user of this
  // moment, and the answer compares it with userId_ to notice a change of user.
  MessagingMessage message{conversationType, targetId, userId_, 0,
                           objectName,       content,  0,       MessagingMessageDirection::Send};
  // One form of the content goes to the store: the object when it has members, as a picture's
  // does, and otherwise the written text.
  const QByteArray stored = content.isEmpty() ? written : QByteArray();
  const qint64 unsentId = store_.takeUnsentId();
  // The message waits for its answer among those on their way, not in the answer: it is held once.
  const quint64 serial = startSending(unsentId, std::move(message), stored);
  // Made once for this message and sent with it. If the send fails it is kept beside the unsent
  // copy, so a resend can repeat it.
  const QString clientMessageId = newClientMessageId();
  // One callback, not a success and an error wrapped in a third: every message pays for it.
  MessagingConnection::Answer answered = [this, unsentId, serial, clientMessageId, success = std::move(success),
                                          error = std::move(error)](int code, const MessagingAnswerData& data) {
    // Taken out of sending_ before any block runs: a block may send or resend, and must find this
    // attempt finished.
    Sending sent = endSending(serial);
    if (code != 0) {
      // Stored before the error block runs, so that block can already find the message under
      // unsentId and send it again.
      if (sent.unstored) keepUnsent(std::move(*sent.unstored), unsentId, sent.contentJson, clientMessageId);
      if (error) error(code);
      answerJoined(sent.joined, code, 0);
      return;
    }
    const qint64 messageId = data.integer(QLatin1StringView("messageId"));
    // Nothing is stored when the message was never registered, or when another user has logged in
    // since, whose store it does not belong to.
    if (MessagingMessage* message = sent.unstored ? &*sent.unstored : nullptr;
        message && message->senderUserId == userId_) {
      // The hub's number and time replace the local id and clock. Under this number receive
      // recognises the message if the hub delivers it as well.
      message->messageId = messageId;
      message->sentTime = data.integer(QLatin1StringView("sentTime"));
      store_.add(*message, false, sent.contentJson);
    }
    // The first caller hears before the resends that joined it, and after the message is in the
    // store.
    if (success) success(messageId);
    answerJoined(sent.joined, 0, messageId);
  };
  // Without a connection the answer still comes, from the run loop with NetworkUnavailable, and
  // the message ends up in the store as an unsent one.
  sendRequest(conversationType, targetId, objectName, written, clientMessageId, std::move(answered));
  return unsentId;
}

// Gives 64 random bits as at most 16 hexadecimal digits.
QString MessagingKit::newClientMessageId() {
  return QString::number(QRandomGenerator::global()->generate64(), 16);
}

// Stores a failed message under its local id so that it can be shown and sent again. That id is
// below 0 here, since startSending keeps no copy otherwise.
void MessagingKit::keepUnsent(MessagingMessage message, qint64 unsentId, const QByteArray& contentJson,
                              const QString& clientMessageId) {
  // Another user's store is open by now, or none.
  if (message.senderUserId != userId_) return;
  message.messageId = unsentId;
  // The moment of failure replaces the moment of sending that startSending had set.
  message.sentTime = QDateTime::currentMSecsSinceEpoch();
  store_.add(message, true, contentJson);
  store_.keepClientMessageId(unsentId, clientMessageId);
}

// Sends a failed message again, with three outcomes: it joins a send already on its way, is
// refused when the store has no such message, or goes out as a new request with the stored
// content.
void MessagingKit::resendMessage(qint64 unsentId, SentAnswer success, Error error) {
  // A second request would reach the receiver twice, and its answer would find no failed copy left to number.
  if (Sending* onItsWay = sendingOf(unsentId)) {
    // These blocks run from answerJoined with the outcome of the send under way, and no request
    // goes out for them.
    onItsWay->joined.emplace_back(std::move(success), std::move(error));
    return;
  }
  // Unsent copies have ids below 0. A positive id is a number the hub gave, so that message has
  // arrived already and is refused here.
  const auto unsent = unsentId < 0 ? store_.message(unsentId) : std::nullopt;
  if (!unsent) {
    later([error = std::move(error)] {
      if (error) error(int(MessagingErrorCode::InvalidRequest));
    });
    return;
  }
  // Registered without a copy of the message, because the store holds it: sendingMessages would
  // otherwise list it a second time.
  const quint64 serial = startSending(unsentId, std::nullopt, {});
  // The hub may have the message already, its answer lost or late: under the same id it answers as it did then,
  // and the receiver gets it once.
  QString clientMessageId = store_.clientMessageId(unsentId);
  // A copy kept without an id gets one now, saved before the request goes out, so that a further
  // resend repeats the same id.
  if (clientMessageId.isEmpty()) {
    clientMessageId = newClientMessageId();
    store_.keepClientMessageId(unsentId, clientMessageId);
  }
  // The user is remembered because the answer may come after a change of user, and the same local
  // id may then name another message in the open store.
  MessagingConnection::Answer answered = [this, owner = userId_, unsentId, serial, success = std::move(success),
                                          error = std::move(error)](int code, const MessagingAnswerData& data) {
    const JoinedResends joined = endSending(serial).joined;
    if (code != 0) {
      // A failure changes nothing in the store: the copy stays under unsentId and can be sent once
      // more.
      if (error) error(code);
      answerJoined(joined, code, 0);
      return;
    }
    const qint64 messageId = data.integer(QLatin1StringView("messageId"));
    // The stored copy takes the hub's number and time in place of its local ones, rather than
    // being added a second time.
    if (owner == userId_) store_.numberUnsent(unsentId, messageId, data.integer(QLatin1StringView("sentTime")));
    if (success) success(messageId);
    answerJoined(joined, 0, messageId);
  };
  sendRequest(unsent->conversationType, unsent->targetId, unsent->objectName,
              MessagingFrame::compact(unsent->content), clientMessageId, std::move(answered));
}

// True during a first send and a resend alike, since both are registered by startSending.
bool MessagingKit::isSending(qint64 unsentId) const {
  return std::any_of(sending_.cbegin(), sending_.cend(),
                     [unsentId](const Sending& sending) { return sending.unsentId == unsentId; });
}

// Lists the conversation's messages that the store does not have yet, in the order they were sent.
// Entries without a copy are resends, which the store shows already, and those of an earlier user
// are passed over.
QList<MessagingMessage> MessagingKit::sendingMessages(int conversationType, const QString& targetId) const {
  QList<MessagingMessage> messages;
  for (const Sending& sending : sending_) {
    const auto& message = sending.unstored;
    if (!message || message->conversationType != conversationType || message->targetId != targetId ||
        message->senderUserId != userId_)
      continue;
    messages.append(*message);
    // A text's content travels as written.
    if (message->content.isEmpty()) messages.last().content = QJsonDocument::fromJson(sending.contentJson).object();
  }
  return messages;
}

// Registers a send until its answer comes, and has to run before the request goes out. The result
// 0 means nothing was registered: endSending then gives an empty Sending, so the answer stores
// nothing but still reaches the caller's blocks.
quint64 MessagingKit::startSending(qint64 unsentId, std::optional<MessagingMessage> unstored,
                                   const QByteArray& contentJson) {
  if (unsentId >= 0) return 0;  // no store open: nothing to show or send again
  if (unstored) {
    // While it waits, the message carries its local id and the local time, which is how
    // sendingMessages shows it.
    unstored->messageId = unsentId;
    unstored->sentTime = QDateTime::currentMSecsSinceEpoch();
  }
  // The serial identifies the entry because the local id may not: the stores of two users can give
  // the same one.
  const quint64 serial = ++sendSerial_;
  sending_.push_back(Sending{serial, unsentId, std::move(unstored), contentJson, {}});
  return serial;
}

MessagingKit::Sending MessagingKit::endSending(quint64 serial) {
  // Nearly always the first: the hub answers in the order sent.
  const auto out = std::find_if(sending_.begin(), sending_.end(),
                                [serial](const Sending& sending) { return sending.serial == serial; });
  // An entry may be missing after a reset or for a send that was not registered. The empty result
  // has no copy to store and no joined blocks to call.
  if (out == sending_.end()) return {};
  Sending sent = std::move(*out);
  sending_.erase(out);
  return sent;
}

// The pointer is for use at once: adding or removing an entry may move the others.
MessagingKit::Sending* MessagingKit::sendingOf(qint64 unsentId) {
  // Only the current user's store gives ids now: the latest send under the id is its own.
  const auto out = std::find_if(sending_.rbegin(), sending_.rend(),
                                [unsentId](const Sending& sending) { return sending.unsentId == unsentId; });
  return out == sending_.rend() ? nullptr : &*out;
}

// Gives each joined resend the outcome of the send it waited for. The list has left sending_ by
// now, so a block may start another send without disturbing the loop.
void MessagingKit::answerJoined(const JoinedResends& joined, int code, qint64 messageId) {
  for (const auto& [success, error] : joined) {
    if (code == 0 && success) success(messageId);
    if (code != 0 && error) error(code);
  }
}

void MessagingKit::sendRequest(int conversationType, const QString& targetId, const QString& objectName,
                               const QByteArray& writtenContent, const QString& clientMessageId,
                               MessagingConnection::Answer answered) {
  if (!connection_) {
    later([answered = std::move(answered)] { answered(int(MessagingErrorCode::NetworkUnavailable), {}); });
    return;
  }
  QByteArray arguments;
  // One UTF-16 unit takes at most three bytes in UTF-8, and 96 covers the names and short values.
  // A target of 10 units, an object name of 6 and a content of 20 bytes reserve 96 + 48 + 20 =
  // 164. Escapes may need more, and the array then grows.
  arguments.reserve(96 + 3 * (targetId.size() + objectName.size()) + writtenContent.size());
  MessagingJsonText::appendMember(arguments, "type", conversationType, true);
  MessagingJsonText::appendMember(arguments, "targetId", targetId);
  MessagingJsonText::appendMember(arguments, "objectName", objectName);
  MessagingJsonText::appendMember(arguments, "clientMessageId", clientMessageId);
  // The content is JSON already and is appended as it stands; quoted like the members above, it
  // would reach the hub as a string. Callers must therefore pass one complete JSON value.
  MessagingJsonText::appendName(arguments, "content");
  arguments += writtenContent;
  connection_->request(QStringLiteral("send"), arguments, std::move(answered));
}

void MessagingKit::getConversationNotificationStatus(int conversationType, const QString& targetId,
                                                     StatusAnswer success, Error error) {
  call(
      QStringLiteral("notify.get"),
      {{QStringLiteral("type"), conversationType}, {QStringLiteral("targetId"), targetId}},
      [this, conversationType, targetId, success = std::move(success)](const MessagingAnswerData& data) {
        // Only a status of 0 means blocked. A missing status or one that is no number falls back
        // to 1, so an incomplete answer leaves notifications on.
        const int status = data.value(u"status").toInt(1) == 0 ? 0 : 1;
        // Kept in the store because presentLocalNotification looks there, without asking the hub.
        store_.setBlocked(conversationType, targetId, status == 0);
        if (success) success(status);
      },
      std::move(error));
}

// What gets stored and reported is the status the hub answered with, not the one asked for, so
// both sides agree even if the hub decides otherwise.
void MessagingKit::setConversationNotificationStatus(int conversationType, const QString& targetId, bool isBlocked,
                                                     StatusAnswer success, Error error) {
  call(
      QStringLiteral("notify.set"),
      {{QStringLiteral("type"), conversationType},
       {QStringLiteral("targetId"), targetId},
       {QStringLiteral("blocked"), isBlocked}},
      [this, conversationType, targetId, success = std::move(success)](const MessagingAnswerData& data) {
        const int status = data.value(u"status").toInt(1) == 0 ? 0 : 1;
        store_.setBlocked(conversationType, targetId, status == 0);
        if (success) success(status);
      },
      std::move(error));
}

// Carries every discussion request. On success the kit's own state is updated first and the
// caller's block runs after it; `changes` decides whether screens are told.
void MessagingKit::discussionCall(const QString& op, const QJsonObject& arguments, DiscussionAnswer success,
                                  Error error, bool changes) {
  // The discussion asked to quit, whatever the answer names.
  const QString quit = op == u"discussion.quit" ? arguments.value(u"discussionId").toString() : QString();
  call(
      op, arguments,
      [weak = weakFactory_.weakPtr(), owner = userId_, changes, quit,
       success = std::move(success)](const MessagingAnswerData& data) {
        const MessagingDiscussion discussion = MessagingDiscussion::fromJson(data.object());
        // The store is touched only while the kit exists and the user who asked is still logged
        // in. The caller's block runs either way.
        if (auto* self = weak.get(); self && self->userId_ == owner) {
          if (!quit.isEmpty()) self->leaveDiscussion(quit);
          else self->keepDiscussion(discussion, changes);
        }
        if (success) success(discussion);
      },
      std::move(error));
}

// Saves the title when it is new and posts a reload when the call was a change. An answer without
// an id or a usable name saves nothing, but a change still posts the reload, with empty details.
void MessagingKit::keepDiscussion(const MessagingDiscussion& discussion, bool changed) {
  const QString name = OutsideText::title(discussion.discussionName);
  const bool named = !discussion.discussionId.isEmpty() && !name.isEmpty();
  const auto kept = named ? store_.conversation(kDiscussionConversation, discussion.discussionId) : std::nullopt;
  // A discussion the store does not know yet counts as renamed, so its title is saved the first
  // time too.
  const bool renamed = named && (!kept || kept->conversationTitle != name);
  if (renamed) store_.saveTitle(kDiscussionConversation, discussion.discussionId, name);
  // A screen's own reading changes no title another screen was opened with.
  if (!changed) return;
  QVariantMap userInfo;
  if (named) userInfo = {{QStringLiteral("discussionId"), discussion.discussionId}, {QStringLiteral("name"), name}};
  NotificationCenter::defaultCenter().postNotificationName(discussionListReloadNotification, this, userInfo);
}

// The reload carries no details, since there is no new name for a screen to take.
void MessagingKit::leaveDiscussion(const QString& discussionId) {
  // The hub takes none of its messages any more: it leaves the list, here and at the next launch.
  store_.remove(kDiscussionConversation, discussionId);
  store_.clearMessages(kDiscussionConversation, discussionId);
  NotificationCenter::defaultCenter().postNotificationName(discussionListReloadNotification, this);
}

void MessagingKit::askForChangedDiscussion(const QString& discussionId) {
  // A notice is any member's message: the name comes from the hub's own record. One question at a time for each.
  if (askedDiscussions_.contains(discussionId)) {
    // A set remembers the id just once: four notices in a row, three of them while the first
    // question is open, make two requests. The second is needed because the open answer may have
    // been written before the last change.
    discussionsAskedAgain_.insert(discussionId);
    return;
  }
  askedDiscussions_.insert(discussionId);
  // Runs after a success and after an error alike. If an error skipped it, the id would stay in
  // askedDiscussions_ and later notices about this discussion would never be asked about.
  const auto answered = [weak = weakFactory_.weakPtr(), discussionId] {
    auto* self = weak.get();
    if (!self) return;
    // Has to be removed before asking again, or the repeated call would find the question still
    // open and send nothing.
    self->askedDiscussions_.remove(discussionId);
    if (self->discussionsAskedAgain_.remove(discussionId)) self->askForChangedDiscussion(discussionId);
  };
  // Told as a change: the running screens take the new name.
  discussionCall(
      QStringLiteral("discussion.get"), {{QStringLiteral("discussionId"), discussionId}},
      [answered](const MessagingDiscussion&) { answered(); }, [answered](int) { answered(); });
}

void MessagingKit::createDiscussion(const QString& name, const QStringList& userIdList, DiscussionAnswer success,
                                    Error error) {
  discussionCall(
      QStringLiteral("discussion.create"),
      {{QStringLiteral("name"), name}, {QStringLiteral("memberIds"), QJsonArray::fromStringList(userIdList)}},
      std::move(success), std::move(error));
}

// Passes false for `changes`: a new title is still saved, but no reload is posted, so a screen
// that reads a discussion because of a reload does not cause the next one.
void MessagingKit::getDiscussion(const QString& discussionId, DiscussionAnswer success, Error error) {
  discussionCall(QStringLiteral("discussion.get"), {{QStringLiteral("discussionId"), discussionId}}, std::move(success),
                 std::move(error), false);
}

void MessagingKit::addMemberToDiscussion(const QString& discussionId, const QStringList& userIdList,
                                         DiscussionAnswer success, Error error) {
  discussionCall(QStringLiteral("discussion.add"),
                 {{QStringLiteral("discussionId"), discussionId},
                  {QStringLiteral("memberIds"), QJsonArray::fromStringList(userIdList)}},
                 std::move(success), std::move(error));
}

void MessagingKit::removeMemberFromDiscussion(const QString& discussionId, const QString& userId,
                                              DiscussionAnswer success, Error error) {
  discussionCall(QStringLiteral("discussion.remove"),
                 {{QStringLiteral("discussionId"), discussionId}, {QStringLiteral("userId"), userId}},
                 std::move(success), std::move(error));
}

// discussionCall recognises this operation by its name and then removes the discussion from the
// store, so the two strings have to stay the same.
void MessagingKit::quitDiscussion(const QString& discussionId, DiscussionAnswer success, Error error) {
  discussionCall(QStringLiteral("discussion.quit"), {{QStringLiteral("discussionId"), discussionId}},
                 std::move(success), std::move(error));
}

// The returned discussion is not passed on; by the time the block runs, discussionCall has saved
// the new name and posted the reload.
void MessagingKit::setDiscussionName(const QString& discussionId, const QString& name, Done success, Error error) {
  discussionCall(
      QStringLiteral("discussion.rename"),
      {{QStringLiteral("discussionId"), discussionId}, {QStringLiteral("name"), name}},
      [success = std::move(success)](const MessagingDiscussion&) {
        if (success) success();
      },
      std::move(error));
}

void MessagingKit::setDiscussionInviteStatus(const QString& discussionId, bool isOpen, Done success, Error error) {
  discussionCall(
      QStringLiteral("discussion.invite"),
      {{QStringLiteral("discussionId"), discussionId}, {QStringLiteral("inviteStatus"), isOpen ? 0 : 1}},
      [success = std::move(success)](const MessagingDiscussion&) {
        if (success) success();
      },
      std::move(error));
}

// Any status other than 0, a missing one included, is reported as 1. Nothing is kept locally, so
// each call asks the hub.
void MessagingKit::getBlacklistStatus(const QString& userId, StatusAnswer success, Error error) {
  call(
      QStringLiteral("blacklist.status"), {{QStringLiteral("userId"), userId}},
      [success = std::move(success)](const MessagingAnswerData& data) {
        if (success) success(data.value(u"status").toInt(1) == 0 ? 0 : 1);
      },
      std::move(error));
}

void MessagingKit::addToBlacklist(const QString& userId, Done success, Error error) {
  call(
      QStringLiteral("blacklist.add"), {{QStringLiteral("userId"), userId}},
      [success = std::move(success)](const MessagingAnswerData&) {
        if (success) success();
      },
      std::move(error));
}

void MessagingKit::removeFromBlacklist(const QString& userId, Done success, Error error) {
  call(
      QStringLiteral("blacklist.remove"), {{QStringLiteral("userId"), userId}},
      [success = std::move(success)](const MessagingAnswerData&) {
        if (success) success();
      },
      std::move(error));
}

// Sends the id and name of each group and leaves the portraits out. An empty list still goes out,
// as an empty array.
void MessagingKit::syncGroups(const QList<MessagingGroupInfo>& groups, Done success, Error error) {
  QJsonArray list;
  for (const MessagingGroupInfo& group : groups)
    list.append(QJsonObject{{QStringLiteral("groupId"), group.groupId}, {QStringLiteral("name"), group.groupName}});
  call(
      QStringLiteral("groups.sync"), {{QStringLiteral("groups"), list}},
      [success = std::move(success)](const MessagingAnswerData&) {
        if (success) success();
      },
      std::move(error));
}

// Reports the group with its name cut to a title's bounds and no portrait.
void MessagingKit::getGroup(const QString& groupId, std::function<void(const MessagingGroupInfo& group)> success,
                            Error error) {
  call(
      QStringLiteral("group.get"), {{QStringLiteral("groupId"), groupId}},
      [weak = weakFactory_.weakPtr(), success = std::move(success)](const MessagingAnswerData& data) {
        const QJsonObject answer = data.object();
        const MessagingGroupInfo group{answer.value(u"groupId").toString(),
                                       OutsideText::title(answer.value(u"groupName").toString()), {}};
        // The title is saved only when both the id and the name are there, so an incomplete answer
        // cannot blank a stored title. The caller gets the answer in either case.
        if (auto* self = weak.get(); self && !group.groupId.isEmpty() && !group.groupName.isEmpty())
          self->store_.saveTitle(kGroupConversation, group.groupId, group.groupName);
        if (success) success(group);
      },
      std::move(error));
}

void MessagingKit::joinGroup(const QString& groupId, const QString& groupName, Done success, Error error) {
  call(
      QStringLiteral("group.join"), {{QStringLiteral("groupId"), groupId}, {QStringLiteral("name"), groupName}},
      [success = std::move(success)](const MessagingAnswerData&) {
        if (success) success();
      },
      std::move(error));
}

// Unlike quitting a discussion, this leaves the group's conversation and messages in the store;
// removeConversation and clearMessages take them away.
void MessagingKit::quitGroup(const QString& groupId, Done success, Error error) {
  call(
      QStringLiteral("group.quit"), {{QStringLiteral("groupId"), groupId}},
      [success = std::move(success)](const MessagingAnswerData&) {
        if (success) success();
      },
      std::move(error));
}

// Places no call: it logs the request and tells the user that voice calls are not supported.
void MessagingKit::startVoiceCall(const QString& targetId) {
  NSLog(QStringLiteral("Messaging: a voice call to %1 cannot start: no call service").arg(targetId));
  auto alert = std::make_shared<UIAlertView>(QStringLiteral("提示"), QStringLiteral("暂不支持语音通话"),
                                             std::weak_ptr<UIAlertViewDelegate>(), QStringLiteral("确定"));
  alert->show();
}

// The common way to the hub for every request here but login, history sync and sending a message.
// Without a connection object the error comes from the run loop, after this has returned.
void MessagingKit::call(const QString& op, const QJsonObject& arguments, Reply success, Error error) {
  auto answered = splitAnswer(std::move(success), std::move(error));
  if (!connection_) {
    later([answered = std::move(answered)] { answered(int(MessagingErrorCode::NetworkUnavailable), {}); });
    return;
  }
  connection_->request(op, arguments, std::move(answered));
}

// Takes in a delivered message in a fixed order: check the ids, set the direction, drop a repeat,
// store, then tell the delegate, the observers and, when the application is not active, the user.
void MessagingKit::receive(MessagingMessage message, int left, const QByteArray& contentJson) {
  // Types 1 and 6 need a user id as their target as well. Other types may name theirs differently:
  // a group target such as g12 passes.
  if (!isUserId(message.senderUserId) || ((message.conversationType == 1 || message.conversationType == 6) &&
                                           !isUserId(message.targetId))) {
    NSLog(QStringLiteral("Messaging: dropped message %1 from the hub: its sender or target is no user id")
              .arg(message.messageId));
    return;
  }
  // A request nobody could answer: it would open a chat with no one.
  if (message.kind() == MessagingMessageKind::ContactNotification && contactRequester(message).isEmpty()) {
    NSLog(QStringLiteral("Messaging: dropped contact notification %1 from the hub: its requester is no user id")
              .arg(message.messageId));
    return;
  }
  // The user's own messages can be delivered here too. Marked as sent, they are stored and
  // announced but raise no local notification.
  message.messageDirection =
      message.senderUserId == userId_ ? MessagingMessageDirection::Send : MessagingMessageDirection::Receive;
  // Checked before anything is announced, so a message delivered twice reaches the delegate, the
  // observers and the alerts once.
  if (store_.contains(message.messageId)) return;  // delivered before
  store_.add(message, false, contentJson);
  // The message is in the store by now, so a delegate that reads the conversation or its unread
  // count finds it included.
  if (const auto delegate = receiveDelegate_.lock()) delegate->onReceived(message, left);
  // The message goes as itself: every received message pays this post, and its observers want the message back.
  std::map<QString, QVariant> userInfo;
  // The hint at the end fits because "left" sorts before "message". A further key belongs in its
  // sorted place, or the insertion loses its speed.
  userInfo.emplace_hint(userInfo.end(), QStringLiteral("left"), left);
  userInfo.emplace_hint(userInfo.end(), QStringLiteral("message"), QVariant::fromValue(message));
  NotificationCenter::defaultCenter().postNotificationName(dispatchMessageNotification, this,
                                                           QVariantMap(std::move(userInfo)));
  if (message.kind() == MessagingMessageKind::DiscussionNotice) {
    NotificationCenter::defaultCenter().postNotificationName(discussionListReloadNotification, this);
    // Only in a type 2 conversation is the target a discussion's id. The reload above goes out at
    // once, and another follows when the hub has answered with the current name.
    if (message.conversationType == kDiscussionConversation) askForChangedDiscussion(message.targetId);
  }
  // The kit's own flag is tested before the application is asked, so a kit that presents no
  // notifications does not touch the application object here.
  if (message.messageDirection == MessagingMessageDirection::Receive && presentsNotifications_ &&
      UIApplication::sharedApplication().applicationState() != UIApplicationState::Active)
    notifications_.add(message);
}

// Shows a message as a local notification and returns its id, or 0 when the application is active
// or the conversation is blocked. The state is read afresh, since it may have changed after
// receive looked.
qint64 MessagingKit::presentLocalNotification(const MessagingMessage& message, qint64 replaces) {
  auto& application = UIApplication::sharedApplication();
  if (application.applicationState() == UIApplicationState::Active) return 0;
  if (store_.isBlocked(message.conversationType, message.targetId)) return 0;
  const auto sender = store_.user(message.senderUserId);
  // A sender whose name is not in the store yet is announced with a general title instead of a
  // bare id.
  const QString name = sender && !sender->name.isEmpty() ? sender->name : QStringLiteral("新消息");
  const QVariantMap rc{{"cType", conversationCode(message.conversationType)},
                       {"fId", message.senderUserId},
                       {"tId", message.targetId},
                       {"oName", message.objectName}};
  UILocalNotification notification;
  notification.alertBody = OutsideText::isolated(name) + QStringLiteral(": ") + summary(message);
  notification.userInfo = {{"rc", rc}};
  notification.replaces = replaces;
  return application.presentLocalNotificationNow(notification);
}

// Puts the shared kit back to its unused state between tests, since it lives as long as the
// process. A new field that holds session state has to be cleared here as well.
void MessagingKit::reset(TestResetKey) {
  ++connectGeneration_;  // answers still on the run loop belong to the old kit
  reconnect_.restart();
  connection_.reset();
  store_.close();
  currentUsers_.clear();
  changedUsers_.clear();
  sending_.clear();  // their answers went with the connection
  askedDiscussions_.clear();
  discussionsAskedAgain_.clear();
  appKey_.clear();
  launchOptions_.clear();
  localNotifications_.clear();
  notifications_.clear();
  // Set directly and not through changeStatus, which would queue a report to a delegate.
  status_ = MessagingConnectionStatus::Unconnected;
  userId_.clear();
  publishUserId();
  token_.clear();
  kicked_ = false;
  statusDelegate_.reset();
  receiveDelegate_.reset();
  dataSource_.reset();
  groupDataSource_.reset();
  currentUserInfo_.reset();
  portraitSize_ = QSizeF(46, 46);
  conversationAvatarStyle_ = 0;
  messageAvatarStyle_ = 0;
  showUnknownMessage_ = false;
  showUnknownMessageNotification_ = false;
}

// status_ changes at once, while the delegate hears of it from the run loop, so its code cannot
// run in the middle of a login or logout. Setting the same status again reports nothing.
void MessagingKit::changeStatus(MessagingConnectionStatus status) {
  if (status_ == status) return;
  status_ = status;
  // The value travels with the task: if Connecting turns into Connected before the loop runs, both
  // are still reported, each with its own value.
  later([this, status] {
    if (const auto delegate = statusDelegate_.lock()) delegate->onConnectionStatusChanged(status);
    if (status == MessagingConnectionStatus::Connected)
      NotificationCenter::defaultCenter().postNotificationName(connectedNotification, this);
  });
}

// Runs the task on the main run loop after the present call, and drops it if the kit is gone by
// then. That check is what lets the tasks in this class capture a plain `this`.
void MessagingKit::later(std::function<void()> task) {
  RunLoop::main().post([weak = weakFactory_.weakPtr(), task = std::move(task)] {
    if (weak) task();
  });
}

#pragma once
// The instant-messaging kit's client: set up with the messaging app key, connected with the user's messaging
// token to the messaging hub (a WebSocket, address in the setting "messagingHubURL"; by default the server root
// as "ws"/"wss" with the path "/messaging/hub"). It reports its connection to a status delegate, hands received
// messages to a receive delegate and posts each one as the message-dispatch notification, keeps conversations,
// messages, drafts, pins and unread counts in its store (one SQLite file per messaging user under the sandbox's
// Library), and asks the application's user-information provider for names and portraits. The names and portraits
// it keeps are shown at once, and those kept before the application's last connect (an earlier launch or login)
// are asked of the provider again when next shown, so that a user's new name replaces the old one; a user who
// changes their name or portrait while the kit is connected is asked for again (the hub's "user" event), once at a
// time however often they change (MessagingUserRefresh).
//
// Connecting: exactly one of the three blocks runs, on the main run loop after the call returned; a connect
// superseded by another connect or a disconnect answers ConnectionCancelled. After a lost connection, and after a
// connect that failed for any reason but an incorrect token (the socket, the login's answer, or no answer within
// MessagingConnection's time-out), the kit connects again with a bounded back-off on the run loop's clock, never
// after a kick (another client connected as the account: status 6), a disconnect or a logout.
// Local calls (records, counts, pin, clear, remove, drafts) answer at once from the store. Service calls answer
// once, on the main run loop after the call returned, with one of MessagingErrorCode on failure.
// The shared kit presents a local notification for a message received while the application is not active, in
// a conversation not blocked: at most one a conversation, its newest, changed at most once a second in a flood
// (MessagingNotificationThrottle). Another client object (another device or user) keeps its own store folder.

#include "Foundation/Subscription.h"
#include "Foundation/TestResetKey.h"
#include "Foundation/WeakPtrFactory.h"
#include "Kits/MessagingConnectionStatus.h"
#include "Kits/MessagingConnectionStatusDelegate.h"
#include "Kits/MessagingConversation.h"
#include "Kits/MessagingDiscussion.h"
#include "Kits/MessagingGroupInfo.h"
#include "Kits/MessagingGroupInfoDataSource.h"
#include "Kits/MessagingMessage.h"
#include "Kits/MessagingNotificationThrottle.h"
#include "Kits/MessagingReceiveMessageDelegate.h"
#include "Kits/ReconnectBackoff.h"
#include "Kits/MessagingStore.h"
#include "Kits/MessagingUserInfo.h"
#include "Kits/MessagingUserInfoDataSource.h"
#include "Kits/MessagingUserRefresh.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

class MessagingAnswerData;
struct Notification;
class MessagingConnection;
struct MessagingFrame;

class MessagingKit {
public:
  // Posted for every received message; userInfo "message" (the MessagingMessage itself, read with
  // dispatchedMessage) and "left".
  static inline const QString dispatchMessageNotification = QStringLiteral("MessagingKitDispatchMessageNotification");
  // Posted when a discussion the user is in changed (created, members, name, invitation) or was quit; userInfo
  // "discussionId" and "name" once the hub's record of it says its name (a rename reaches the running screens).
  static inline const QString discussionListReloadNotification =
      QStringLiteral("MessagingKitDiscussionListReloadNotification");
  // Posted when a user the kit had a record of changed their name or portrait (the hub told it) and the provider
  // answered the new card; userInfo "userId" and "previousName" (the name the kit held before).
  static inline const QString userInfoChangedNotification = QStringLiteral("MessagingKitUserInfoChangedNotification");
  // Posted each time the kit has connected, at a connect and after a lost connection came back, once the status
  // delegate was told: what could not be asked for meanwhile can be asked for now.
  static inline const QString connectedNotification = QStringLiteral("MessagingKitConnectedNotification");
  // Seconds between reconnection attempts, from the first up to the last as ReconnectBackoff draws them.
  static constexpr double kFirstReconnectDelay = 1.0;
  static constexpr double kLastReconnectDelay = 60.0;

  using Success = std::function<void(const QString& userId)>;
  using Error = std::function<void(int errorCode)>;
  using TokenIncorrect = std::function<void()>;
  using Done = std::function<void()>;
  using StatusAnswer = std::function<void(int status)>;
  using DiscussionAnswer = std::function<void(const MessagingDiscussion& discussion)>;
  using SentAnswer = std::function<void(qint64 messageId)>;

  static MessagingKit& sharedKit();
  // The message a dispatch notification carries; an empty message for any other notification.
  static MessagingMessage dispatchedMessage(const Notification& notification);
  // A client object of its own, for another device or user; its store files go into `storeFolder`.
  explicit MessagingKit(const QString& storeFolder);
  ~MessagingKit();
  MessagingKit(const MessagingKit&) = delete;
  MessagingKit& operator=(const MessagingKit&) = delete;

  static QUrl hubURL();
  // A user id as the hub writes one: a positive decimal number without sign, spaces or leading zeros, that JSON
  // carries exactly. The hub is outside input: any other id it names is refused.
  static bool isUserId(const QString& id);
  // Who asks to be a friend in a contact notification ("sourceUserId"): a user id, or empty for any other message
  // and for a notification naming no user id.
  static QString contactRequester(const MessagingMessage& message);

  void initWithAppKey(const QString& appKey);
  QString appKey() const { return appKey_; }
  void recordLaunchOptions(const QVariantMap& launchOptions);
  QVariantMap launchOptions() const { return launchOptions_; }
  void recordLocalNotificationEvent(const QVariantMap& userInfo);
  QList<QVariantMap> localNotificationEvents() const { return localNotifications_; }

  // Connection.
  // The account the application connects as, before the hub names it (at a launch, after a logout): its store
  // opens now, so that conversations and messages read the same whether or not the hub answers. A login that names
  // another account opens that one's instead. Ignored once the kit knows its user, and for an id that is no user id.
  void expectUser(const QString& userId);
  void connectWithToken(const QString& token, Success success, Error error, TokenIncorrect tokenIncorrect);
  // The token a later reconnection presents, after a new login of the connected account ended the one it connected
  // with; the live connection stays as it is.
  void renewToken(const QString& token);
  void disconnect();
  // Disconnects and forgets the user.
  void logout();
  MessagingConnectionStatus connectionStatus() const { return status_; }
  // The account that connected (kept through a lost connection, cleared by a logout).
  QString currentUserId() const { return userId_; }
  // The same, for readers on other threads: a copy published whenever the account changes.
  QString currentUserIdFromAnyThread() const;

  void setConnectionStatusDelegate(std::weak_ptr<MessagingConnectionStatusDelegate> delegate);
  void setReceiveMessageDelegate(std::weak_ptr<MessagingReceiveMessageDelegate> delegate);
  void setUserInfoDataSource(std::weak_ptr<MessagingUserInfoDataSource> dataSource);
  std::shared_ptr<MessagingUserInfoDataSource> userInfoDataSource() const { return dataSource_.lock(); }
  void setGroupInfoDataSource(std::weak_ptr<MessagingGroupInfoDataSource> dataSource) {
    groupDataSource_ = std::move(dataSource);
  }
  std::shared_ptr<MessagingGroupInfoDataSource> groupInfoDataSource() const { return groupDataSource_.lock(); }

  // Users' names, however they come (the provider, the application, the store), are bounded (OutsideText::name),
  // and so are discussions' and groups' names from the hub (OutsideText::title).
  // Asks the provider; the completion runs with what it answers (never without a provider or an answer).
  void requestUserInfo(const QString& userId, std::function<void(const MessagingUserInfo& userInfo)> completion);
  const std::optional<MessagingUserInfo>& currentUserInfo() const { return currentUserInfo_; }
  // The display record of the connected user; a record of anyone else only refreshes the cache of users.
  void setCurrentUserInfo(const MessagingUserInfo& userInfo);
  void refreshUserInfoCache(const MessagingUserInfo& userInfo, const QString& userId);
  std::optional<MessagingUserInfo> getUserInfoCache(const QString& userId) const;
  // Whether the cached record of `userId` came to the cache since the application last connected the kit.
  bool isUserInfoCurrent(const QString& userId) const { return currentUsers_.contains(userId); }

  // Local records and counts.
  int unreadCount(const QList<int>& conversationTypes) const;
  int getTotalUnreadCount() const;
  int getUnreadCount(int conversationType, const QString& targetId) const;
  bool clearMessagesUnreadStatus(int conversationType, const QString& targetId);
  std::optional<MessagingConversation> getConversation(int conversationType, const QString& targetId) const;
  QList<MessagingConversation> getConversationList(const QList<int>& conversationTypes) const;
  QList<MessagingMessage> getLatestMessages(int conversationType, const QString& targetId, int count) const;
  // The same for the chat to show: a text of more than 64 KiB holds only its start (a bubble shows at most 1,000
  // characters), so that another user's text of megabytes is not read whole each time the chat opens.
  QList<MessagingMessage> getLatestShownMessages(int conversationType, const QString& targetId, int count) const;
  // A stored message whole, by the hub's id.
  std::optional<MessagingMessage> getMessage(qint64 messageId) const { return store_.message(messageId); }
  bool setConversationToTop(int conversationType, const QString& targetId, bool isTop);
  bool removeConversation(int conversationType, const QString& targetId);
  bool clearMessages(int conversationType, const QString& targetId);
  bool saveTextMessageDraft(int conversationType, const QString& targetId, const QString& draft);
  QString getTextMessageDraft(int conversationType, const QString& targetId) const;

  // Messages. A send answers the negative id under which the store keeps the message if the send fails (0 when
  // nothing was sent): a failed message stays in its conversation, read back with that id (MessagingMessage::isUnsent), until
  // resendMessage gets it through and the hub's id replaces it.
  qint64 sendTextMessage(int conversationType, const QString& targetId, const QString& text, SentAnswer success,
                         Error error);
  // Sends a thumbnail and the original (at most 1280 points on its longer side) as JPEG.
  qint64 sendImageMessage(int conversationType, const QString& targetId, const QImage& image, SentAnswer success,
                          Error error);
  // Sends a kept failed message again as it was; a failure leaves it failed. A message on its way already (a send
  // or a resend not answered yet) is not sent again: the blocks answer with that send's outcome.
  void resendMessage(qint64 unsentId, SentAnswer success, Error error);
  // Whether the message of that negative id is on its way to the hub: a send or a resend not answered yet.
  bool isSending(qint64 unsentId) const;
  // The conversation's messages on their way to the hub that the store does not hold yet (sent, not resent), in
  // the order sent, each under its negative id.
  QList<MessagingMessage> sendingMessages(int conversationType, const QString& targetId) const;

  // Notification status of a conversation: 1 notify, 0 blocked.
  void getConversationNotificationStatus(int conversationType, const QString& targetId, StatusAnswer success,
                                         Error error);
  void setConversationNotificationStatus(int conversationType, const QString& targetId, bool isBlocked,
                                         StatusAnswer success, Error error);

  // Discussions. The name each answer gives is kept as its conversation's title, shown while the hub cannot be asked;
  // a quit discussion's conversation and messages go.
  void createDiscussion(const QString& name, const QStringList& userIdList, DiscussionAnswer success, Error error);
  void getDiscussion(const QString& discussionId, DiscussionAnswer success, Error error);
  void addMemberToDiscussion(const QString& discussionId, const QStringList& userIdList, DiscussionAnswer success,
                             Error error);
  void removeMemberFromDiscussion(const QString& discussionId, const QString& userId, DiscussionAnswer success,
                                  Error error);
  void quitDiscussion(const QString& discussionId, DiscussionAnswer success, Error error);
  void setDiscussionName(const QString& discussionId, const QString& name, Done success, Error error);
  void setDiscussionInviteStatus(const QString& discussionId, bool isOpen, Done success, Error error);

  // Blacklist: status 0 when listed, 1 otherwise.
  void getBlacklistStatus(const QString& userId, StatusAnswer success, Error error);
  void addToBlacklist(const QString& userId, Done success, Error error);
  void removeFromBlacklist(const QString& userId, Done success, Error error);

  // Groups: the hub refuses a group the user is not in.
  void syncGroups(const QList<MessagingGroupInfo>& groups, Done success, Error error);
  // The hub's record of a group the user is in; its name then titles the group's conversation record, also at later
  // launches.
  void getGroup(const QString& groupId, std::function<void(const MessagingGroupInfo& group)> success, Error error);
  void joinGroup(const QString& groupId, const QString& groupName, Done success, Error error);
  void quitGroup(const QString& groupId, Done success, Error error);

  // There is no call service: tells the user so and logs.
  void startVoiceCall(const QString& targetId);

  // Appearance of the kit's own screens.
  void setGlobalConversationPortraitSize(const QSizeF& size) { portraitSize_ = size; }
  QSizeF globalConversationPortraitSize() const { return portraitSize_; }
  void setGlobalConversationAvatarStyle(int style) { conversationAvatarStyle_ = style; }
  int globalConversationAvatarStyle() const { return conversationAvatarStyle_; }
  void setGlobalMessageAvatarStyle(int style) { messageAvatarStyle_ = style; }
  int globalMessageAvatarStyle() const { return messageAvatarStyle_; }
  void setShowUnknownMessage(bool show) { showUnknownMessage_ = show; }
  bool showUnknownMessage() const { return showUnknownMessage_; }
  void setShowUnknownMessageNotification(bool show) { showUnknownMessageNotification_ = show; }
  bool showUnknownMessageNotification() const { return showUnknownMessageNotification_; }

  // The store file of the current user (empty before a connection).
  QString storePath() const { return store_.path(); }

  // Back to a fresh kit (between test cases).
  void reset(TestResetKey);

private:
  MessagingKit();
  static MessagingUserInfo bounded(MessagingUserInfo user);
  using Reply = std::function<void(const MessagingAnswerData& data)>;

  void openConnection(const QString& token, std::function<void(int code, const MessagingAnswerData& data)> answered);
  // The user the hub's answer to `auth` names; nothing (logged) when that is no user id.
  static std::optional<QString> authenticatedUser(const MessagingAnswerData& data);
  void onAuthenticated(const QString& userId);
  void openStore();
  // A connect or reconnect that did not log in (but for an incorrect token): tries again after the back-off.
  void retryAfterFailedLogin();
  void onEvent(const MessagingFrame& frame);
  void onLost();
  void onKicked();
  // The hub says the user's name or portrait changed.
  void onUserChanged(const QString& userId);
  // Asks the provider for a changed user's card; `answered` runs once it is in the cache and told.
  void askForChangedUser(const QString& userId, std::function<void()> answered);
  void reconnect();
  void changeStatus(MessagingConnectionStatus status);
  void publishUserId();
  // `contentJson`: the content's JSON as it came, when it was kept.
  void receive(MessagingMessage message, int left, const QByteArray& contentJson = {});
  // Answers the presented notification's identifier; 0 when none was, the application being active again or the
  // conversation blocked.
  qint64 presentLocalNotification(const MessagingMessage& message, qint64 replaces);
  void call(const QString& op, const QJsonObject& arguments, Reply success, Error error);
  // `changes`: the answer is told as a change (a new name reaches the running screens); a plain reading only keeps
  // the name for the conversation's record.
  void discussionCall(const QString& op, const QJsonObject& arguments, DiscussionAnswer success, Error error,
                      bool changes = true);
  // A discussion's name as the hub answered it is kept for its conversation's record; the answer of a change
  // (`changed`) is posted, with the discussion's id and name.
  void keepDiscussion(const MessagingDiscussion& discussion, bool changed);
  // The user quit the discussion: its conversation and messages go.
  void leaveDiscussion(const QString& discussionId);
  // A member's notice of a change: the hub's record of the discussion is asked for, once at a time.
  void askForChangedDiscussion(const QString& discussionId);
  // `writtenContent` is the content's JSON when the caller wrote it; otherwise it is written here. With an empty
  // `content` the written JSON alone is the content, and the store keeps it as it is.
  qint64 send(int conversationType, const QString& targetId, const QString& objectName, const QJsonObject& content,
              SentAnswer success, Error error, const QByteArray& writtenContent = {});
  // A send that failed: the message is kept with its failed mark in its sender's store, when that is still open,
  // with the id it went to the hub under.
  void keepUnsent(MessagingMessage message, qint64 unsentId, const QByteArray& contentJson,
                  const QString& clientMessageId);
  // A message's own id for the hub, which a resend presents again: random, so that no other message of the
  // account, from any device or launch, has it.
  static QString newClientMessageId();
  // A message on its way to the hub under its negative id: a send's message (not stored yet) or a resend's
  // (stored), and the blocks of the resends asked for meanwhile, which answer with it.
  using JoinedResends = std::vector<std::pair<SentAnswer, Error>>;
  struct Sending {
    quint64 serial = 0;
    qint64 unsentId = 0;
    std::optional<MessagingMessage> unstored;
    QByteArray contentJson;  // a text's content, written
    JoinedResends joined;
  };
  // Marks the message as on its way; answers the serial that ends it.
  quint64 startSending(qint64 unsentId, std::optional<MessagingMessage> unstored, const QByteArray& contentJson);
  // The send of that serial is answered: takes it off the messages on their way, with the resends that joined it
  // (nothing after a reset).
  Sending endSending(quint64 serial);
  // The latest on its way under that id; none when it is not.
  Sending* sendingOf(qint64 unsentId);
  // The joined resends answer as the send did: its hub id, or the code of its failure.
  static void answerJoined(const JoinedResends& joined, int code, qint64 messageId);
  // The hub's "send" with the content as written.
  void sendRequest(int conversationType, const QString& targetId, const QString& objectName,
                   const QByteArray& writtenContent, const QString& clientMessageId,
                   std::function<void(int code, const MessagingAnswerData& data)> answered);
  // Runs the task on a later turn of the main run loop, unless the kit has gone by then.
  void later(std::function<void()> task);

  QString storeFolder_;
  bool presentsNotifications_ = false;
  QString appKey_;
  QVariantMap launchOptions_;
  QList<QVariantMap> localNotifications_;
  MessagingConnectionStatus status_ = MessagingConnectionStatus::Unconnected;
  QString userId_;
  mutable std::mutex publishedMutex_;
  QString publishedUserId_;
  QString token_;
  bool kicked_ = false;
  ReconnectBackoff reconnect_{kFirstReconnectDelay, kLastReconnectDelay};
  quint64 connectGeneration_ = 0;
  MessagingStore store_;
  std::unique_ptr<MessagingConnection> connection_;
  std::weak_ptr<MessagingConnectionStatusDelegate> statusDelegate_;
  std::weak_ptr<MessagingReceiveMessageDelegate> receiveDelegate_;
  std::weak_ptr<MessagingUserInfoDataSource> dataSource_;
  std::weak_ptr<MessagingGroupInfoDataSource> groupDataSource_;
  std::optional<MessagingUserInfo> currentUserInfo_;
  // The users whose records came to the cache since the application last connected the kit.
  QSet<QString> currentUsers_;
  // A user whose record came since the connect is shown somewhere; anyone else is asked for when shown.
  MessagingUserRefresh changedUsers_{
      [this](const QString& userId) { return currentUsers_.contains(userId); },
      [this](const QString& userId, std::function<void()> answered) { askForChangedUser(userId, std::move(answered)); }};
  // The messages on their way to the hub, in the order sent, which is the order the hub answers them on the one
  // connection: an answer is nearly always the first's. Each has a serial of its own; its negative id
  // (MessagingStore::takeUnsentId) is its store's, and another user's store may give the same one.
  std::deque<Sending> sending_;
  quint64 sendSerial_ = 0;
  // Discussions asked for after a notice, and those noticed again while the question was out.
  QSet<QString> askedDiscussions_;
  QSet<QString> discussionsAskedAgain_;
  QSizeF portraitSize_{46, 46};
  int conversationAvatarStyle_ = 0;
  int messageAvatarStyle_ = 0;
  bool showUnknownMessage_ = false;
  bool showUnknownMessageNotification_ = false;
  MessagingNotificationThrottle notifications_{
      [this](const MessagingMessage& newest, qint64 replaces) { return presentLocalNotification(newest, replaces); }};
  WeakPtrFactory<MessagingKit> weakFactory_{this};
};

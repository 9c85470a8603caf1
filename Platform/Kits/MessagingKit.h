#pragma once
// The instant-messaging kit's client: set up with the messaging app key, connected with the user's messaging
// token, it reports its connection to a status delegate, hands received messages to a receive delegate and
// posts each one as the message-dispatch notification, keeps unread counts by conversation type and asks the
// application's user-information provider for names and portraits. The service is MessagingBackend; every
// answer and delegate call arrives once, on the main run loop.

#include "Foundation/TestResetKey.h"
#include "Kits/MessagingConnectionStatus.h"
#include "Kits/MessagingConnectionStatusDelegate.h"
#include "Kits/MessagingGroupInfoDataSource.h"
#include "Kits/MessagingMessage.h"
#include "Kits/MessagingReceiveMessageDelegate.h"
#include "Kits/MessagingUserInfo.h"
#include "Kits/MessagingUserInfoDataSource.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class MessagingKit {
public:
  // Posted for every received message; userInfo "message" (MessagingMessage::toVariantMap) and "left".
  static inline const QString dispatchMessageNotification = QStringLiteral("MessagingKitDispatchMessageNotification");

  using Success = std::function<void(const QString& userId)>;
  using Error = std::function<void(int errorCode)>;
  using TokenIncorrect = std::function<void()>;

  static MessagingKit& sharedKit();

  MessagingKit(const MessagingKit&) = delete;
  MessagingKit& operator=(const MessagingKit&) = delete;

  void initWithAppKey(const QString& appKey);
  QString appKey() const { return appKey_; }
  void recordLaunchOptions(const QVariantMap& launchOptions);
  QVariantMap launchOptions() const { return launchOptions_; }
  void recordLocalNotificationEvent(const QVariantMap& userInfo);
  QList<QVariantMap> localNotificationEvents() const { return localNotifications_; }

  // Exactly one of the three blocks runs. A connect superseded by another connect or a disconnect answers
  // ConnectionCancelled.
  void connectWithToken(const QString& token, Success success, Error error, TokenIncorrect tokenIncorrect);
  void disconnect();
  // Disconnects and forgets the user.
  void logout();
  MessagingConnectionStatus connectionStatus() const { return status_; }
  QString currentUserId() const { return userId_; }

  void setConnectionStatusDelegate(std::weak_ptr<MessagingConnectionStatusDelegate> delegate);
  void setReceiveMessageDelegate(std::weak_ptr<MessagingReceiveMessageDelegate> delegate);
  void setUserInfoDataSource(std::weak_ptr<MessagingUserInfoDataSource> dataSource);
  std::shared_ptr<MessagingUserInfoDataSource> userInfoDataSource() const { return dataSource_.lock(); }
  void setGroupInfoDataSource(std::weak_ptr<MessagingGroupInfoDataSource> dataSource) {
    groupDataSource_ = std::move(dataSource);
  }
  std::shared_ptr<MessagingGroupInfoDataSource> groupInfoDataSource() const { return groupDataSource_.lock(); }

  // Asks the provider; the completion runs with what it answers (never without a provider or an answer).
  void requestUserInfo(const QString& userId, std::function<void(const MessagingUserInfo& userInfo)> completion);
  const std::optional<MessagingUserInfo>& currentUserInfo() const { return currentUserInfo_; }
  void setCurrentUserInfo(const MessagingUserInfo& userInfo) { currentUserInfo_ = userInfo; }

  int unreadCount(const QList<int>& conversationTypes) const;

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

  // Back to a fresh kit (between test cases).
  void reset(TestResetKey);

private:
  friend class MessagingBackend;

  MessagingKit() = default;
  void changeStatus(MessagingConnectionStatus status);
  void receive(const MessagingMessage& message);
  void later(std::function<void()> task);

  QString appKey_;
  QVariantMap launchOptions_;
  QList<QVariantMap> localNotifications_;
  MessagingConnectionStatus status_ = MessagingConnectionStatus::Unconnected;
  QString userId_;
  quint64 connectGeneration_ = 0;
  std::weak_ptr<MessagingConnectionStatusDelegate> statusDelegate_;
  std::weak_ptr<MessagingReceiveMessageDelegate> receiveDelegate_;
  std::weak_ptr<MessagingUserInfoDataSource> dataSource_;
  std::weak_ptr<MessagingGroupInfoDataSource> groupDataSource_;
  std::optional<MessagingUserInfo> currentUserInfo_;
  QSizeF portraitSize_{46, 46};
  int conversationAvatarStyle_ = 0;
  int messageAvatarStyle_ = 0;
  bool showUnknownMessage_ = false;
  bool showUnknownMessageNotification_ = false;
};

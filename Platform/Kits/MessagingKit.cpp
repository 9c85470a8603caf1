#include "Kits/MessagingKit.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Kits/MessagingBackend.h"
#include "Kits/MessagingErrorCode.h"

MessagingKit& MessagingKit::sharedKit() {
  static MessagingKit kit;
  return kit;
}

void MessagingKit::initWithAppKey(const QString& appKey) { appKey_ = appKey; }

void MessagingKit::recordLaunchOptions(const QVariantMap& launchOptions) { launchOptions_ = launchOptions; }

void MessagingKit::recordLocalNotificationEvent(const QVariantMap& userInfo) { localNotifications_.append(userInfo); }

void MessagingKit::connectWithToken(const QString& token, Success success, Error error, TokenIncorrect tokenIncorrect) {
  const quint64 generation = ++connectGeneration_;
  changeStatus(MessagingConnectionStatus::Connecting);
  const MessagingBackend::ConnectAnswer answer = MessagingBackend::answerForToken(token);
  later([this, generation, answer, success = std::move(success), error = std::move(error),
         tokenIncorrect = std::move(tokenIncorrect)] {
    if (generation != connectGeneration_) {
      if (error) error(static_cast<int>(MessagingErrorCode::ConnectionCancelled));
      return;
    }
    switch (answer.answer) {
      case MessagingBackend::TokenAnswer::Accepted:
        userId_ = answer.userId;
        changeStatus(MessagingConnectionStatus::Connected);
        if (success) success(answer.userId);
        break;
      case MessagingBackend::TokenAnswer::Failed:
        changeStatus(MessagingConnectionStatus::Unconnected);
        if (error) error(answer.errorCode);
        break;
      case MessagingBackend::TokenAnswer::Incorrect:
        changeStatus(MessagingConnectionStatus::TokenIncorrect);
        if (tokenIncorrect) tokenIncorrect();
        break;
    }
  });
}

void MessagingKit::disconnect() {
  ++connectGeneration_;
  if (status_ != MessagingConnectionStatus::Unconnected) changeStatus(MessagingConnectionStatus::Unconnected);
}

void MessagingKit::logout() {
  ++connectGeneration_;
  userId_.clear();
  currentUserInfo_.reset();
  changeStatus(MessagingConnectionStatus::SignUp);
}

void MessagingKit::setConnectionStatusDelegate(std::weak_ptr<MessagingConnectionStatusDelegate> delegate) {
  statusDelegate_ = std::move(delegate);
}

void MessagingKit::setReceiveMessageDelegate(std::weak_ptr<MessagingReceiveMessageDelegate> delegate) {
  receiveDelegate_ = std::move(delegate);
}

void MessagingKit::setUserInfoDataSource(std::weak_ptr<MessagingUserInfoDataSource> dataSource) {
  dataSource_ = std::move(dataSource);
}

void MessagingKit::requestUserInfo(const QString& userId,
                                   std::function<void(const MessagingUserInfo& userInfo)> completion) {
  const auto source = dataSource_.lock();
  if (!source) return;
  source->getUserInfoWithUserId(userId, [completion = std::move(completion)](const MessagingUserInfo& info) {
    if (completion) completion(info);
  });
}

int MessagingKit::unreadCount(const QList<int>& conversationTypes) const {
  int total = 0;
  for (int type : conversationTypes) total += MessagingBackend::unreadCount(type);
  return total;
}

void MessagingKit::reset(TestResetKey) {
  ++connectGeneration_;  // answers still on the run loop belong to the old kit
  appKey_.clear();
  launchOptions_.clear();
  localNotifications_.clear();
  status_ = MessagingConnectionStatus::Unconnected;
  userId_.clear();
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

void MessagingKit::changeStatus(MessagingConnectionStatus status) {
  if (status_ == status) return;
  status_ = status;
  later([this, status] {
    if (const auto delegate = statusDelegate_.lock()) delegate->onConnectionStatusChanged(status);
  });
}

void MessagingKit::receive(const MessagingMessage& message) {
  later([this, message] {
    if (const auto delegate = receiveDelegate_.lock()) delegate->onReceived(message, 0);
    NotificationCenter::defaultCenter().postNotificationName(dispatchMessageNotification, this,
                                                             {{"message", message.toVariantMap()}, {"left", 0}});
  });
}

void MessagingKit::later(std::function<void()> task) {
  const double delay = MessagingBackend::responseDelay();
  if (delay > 0) dispatchAfter(delay, std::move(task));
  else RunLoop::main().post(std::move(task));
}

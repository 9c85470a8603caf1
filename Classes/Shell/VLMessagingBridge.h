#pragma once
// The application's side of the instant-messaging kit: its connection with the session's token at launch and login,
// its set-up, the forced-offline alert, the user lookups its screens ask for (a name and portrait, "Vorla小伙伴"
// while unknown) and the icon badge that counts its messages. Owned by the application delegate, which the kit
// knows as its delegate and data sources and which hands the kit's calls on to this.

#include "Foundation/Subscription.h"
#include "Kits/MessagingConnectionStatusDelegate.h"
#include "Kits/MessagingUserInfoDataSource.h"

#include <QJsonObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

class AppDelegate;
class UIApplication;
class VLLoginSingle;
struct Notification;

class VLMessagingBridge {
public:
  // The chat title while a user's name is unknown.
  static inline const QString kDefaultChatName = QStringLiteral("Vorla小伙伴");

  explicit VLMessagingBridge(AppDelegate& delegate) : delegate_(delegate) {}

  QString userName() const { return userName_; }
  QString userPhotoURL() const { return userPhotoURL_; }

  // Connects with the session's token now and again at every login; a logout disconnects. Without a token nothing
  // connects. While the launch's automatic login is out (`loginPending`) its answer connects, with its new token:
  // one connection per launch. The session's user is named to the kit first, so that its stored conversations
  // show whether or not the hub answers.
  void connect(const QVariantMap& launchOptions, bool loginPending);
  void setUpKit();
  // A message dispatched by the kit adds one to the icon badge; in the background the badge is the unread count.
  void didReceiveMessageNotification(const Notification& notification);
  void applicationDidEnterBackground(UIApplication& application);
  void onConnectionStatusChanged(MessagingConnectionStatus status);
  // `named` runs with the name found (kDefaultChatName when the server knows none).
  void getUserInfoWithUserId(const QString& userId, std::function<void(const MessagingUserInfo& userInfo)> completion,
                             std::function<void(const QString& userId, const QString& name)> named);
  // The server's reply about a user; none when the request failed.
  static void lookUpUserName(const QString& userId, std::function<void(const QJsonObject& reply)> answered);

private:
  // Connects the kit with the session's token unless it is already connected as the session's user, or connecting
  // with that token.
  void connectKit();

  AppDelegate& delegate_;
  QString userName_;
  QString userPhotoURL_;
  QString connectedToken_;  // the token of the kit's last connect from here
  Subscription messageSubscription_;
  Subscription loginSubscription_;
  Subscription tokenSubscription_;
  Subscription logoutSubscription_;
};

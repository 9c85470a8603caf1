#pragma once
// Where notifications lead: a remote push opens the article it names (at once when tapped, after "查看" on an
// alert while the application is in use, or on the root screen when the application was launched with it); a local
// notification of the messaging kit opens its chat at once, titled with the target's name when the kit knows it
// ("Vorla小伙伴" otherwise), and retitled when the name arrives: a user's from the content server, a discussion's
// from the kit, a group's from the contacts server. Screens open on the navigation controller the delegate was given, else that of the tab on screen. Owned by
// the application delegate, which hands the platform's calls on to it and is the push alert's delegate.

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class AppDelegate;
class UIApplication;
class UINavigationController;
class UIViewController;
class VLCommonSingleValueModel;
class VLWebviewInfoModel;
class ZelChatViewController;

class VLPushRouter {
public:
  static constexpr qint64 kPushAlertTag = 122;

  explicit VLPushRouter(AppDelegate& delegate) : delegate_(delegate) {}

  // The records a push fills: the app-state record and the article-to-open record of the launch.
  void takeRecords(std::shared_ptr<VLCommonSingleValueModel> state, std::shared_ptr<VLWebviewInfoModel> article);

  // The last remote push.
  QVariantMap userInfo() const { return userInfo_; }
  void setUserInfo(const QVariantMap& userInfo) { userInfo_ = userInfo; }
  // The last local notification's conversation and its title.
  QString cType() const { return cType_; }
  QString fId() const { return fId_; }
  QString tId() const { return tId_; }
  QString tId_fId_userName() const { return tId_fId_userName_; }
  // A name found for a user: the title of that user's chat when the last local notification named them.
  void userNamed(const QString& userId, const QString& name);

  void handleLaunchPush(const QVariantMap& launchOptions);
  void didReceiveRemoteNotification(UIApplication& application, const QVariantMap& userInfo);
  // "查看" on the alert of a push that came while in use.
  void openAlertedPush() { openTappedPush(userInfo_); }
  void didReceiveLocalNotification(const QVariantMap& userInfo);

  // The conversation type of a notification's "cType"; none for a code the kit does not send.
  static std::optional<int> conversationTypeForCode(const QString& cType);

private:
  // The name a chat opens with: the kit's record of the user in a private chat, else the default.
  QString knownName(int conversationType, const QString& targetId) const;
  // Asks for the chat's name; the answer retitles that chat while it lives.
  void nameLater(const std::shared_ptr<ZelChatViewController>& chat);
  static QString userNameFromReply(const QJsonObject& reply);
  void openTappedPush(const QVariantMap& payload);
  void showPushAlert(const QVariantMap& payload);
  std::shared_ptr<UINavigationController> navigationControllerForPushes() const;
  void pushScreen(const std::shared_ptr<UIViewController>& screen, bool animated);

  AppDelegate& delegate_;
  std::shared_ptr<VLCommonSingleValueModel> state_;
  std::shared_ptr<VLWebviewInfoModel> article_;
  QVariantMap userInfo_;
  QString cType_;
  QString fId_;
  QString tId_;
  QString tId_fId_userName_;
  // Names the notifications' lookups found: that user's next chat opens with it.
  QHash<QString, QString> namesByUser_;
};

#pragma once
// The community-service kit's message delegate: the community's message manager makes one by its class name and
// passes it the push kit's start, the device token, community pushes and the alias calls. A community push shows
// "收到一条通知"; "查看" hands the push back to the message manager, which opens what it names.

#include "Kits/CommunityMessageDelegate.h"
#include "UIKit/UIAlertViewDelegate.h"

#include <QVariantMap>
#include <memory>

class TaviZuvoMessageHandler : public CommunityMessageDelegate,
                               public UIAlertViewDelegate,
                               public std::enable_shared_from_this<TaviZuvoMessageHandler> {
public:
  static inline const QString kClassName = QStringLiteral("TaviZuvoMessageHandler");
  // A new handler when `className` names this class, otherwise nothing.
  static std::shared_ptr<CommunityMessageDelegate> makeForClassName(const QString& className);
  // The community's message manager makes its handler by this class's name.
  static void registerMaker();

  TaviZuvoMessageHandler() = default;
  TaviZuvoMessageHandler(const TaviZuvoMessageHandler&) = delete;
  TaviZuvoMessageHandler& operator=(const TaviZuvoMessageHandler&) = delete;

  QVariantMap userInfo() const { return userInfo_; }
  void setUserInfo(const QVariantMap& userInfo) { userInfo_ = userInfo; }

  // CommunityMessageDelegate:
  void startWithAppKey(const QString& appKey, const QVariantMap& launchOptions) override;
  void registerDeviceToken(const QByteArray& deviceToken) override;
  void didReceiveRemoteNotification(const QVariantMap& payload) override;
  void addAlias(const QString& alias, const QString& type, AliasResponse response) override;
  void removeAlias(const QString& alias, const QString& type, AliasResponse response) override;

  // UIAlertViewDelegate:
  void clickedButtonAtIndex(UIAlertView& alertView, qint64 buttonIndex) override;

private:
  QVariantMap userInfo_;
};

#pragma once
// The community-service kit's message delegate: the application's object through which the community's message
// manager starts the push kit, hands over the device token and community pushes, and binds the community user's
// alias to the device.

#include "Foundation/NSError.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <functional>

class CommunityMessageDelegate {
public:
  using AliasResponse = std::function<void(const QVariantMap& responseObject, const NSError& error)>;

  virtual ~CommunityMessageDelegate() = default;
  virtual void startWithAppKey(const QString& appKey, const QVariantMap& launchOptions) = 0;
  virtual void registerDeviceToken(const QByteArray& deviceToken) = 0;
  virtual void didReceiveRemoteNotification(const QVariantMap& payload) = 0;
  virtual void addAlias(const QString& alias, const QString& type, AliasResponse response) = 0;
  virtual void removeAlias(const QString& alias, const QString& type, AliasResponse response) = 0;
};

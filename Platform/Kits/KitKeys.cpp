#include "Kits/KitKeys.h"

#include "Foundation/Settings.h"

QString KitKeys::vendorAppKey() {
  return Settings::stringValue(QStringLiteral("vendorAppKey"), QStringLiteral("5a1f3c9e8b2d4f6a0c7e9b13"));
}

QString KitKeys::weChatAppId() {
  return Settings::stringValue(QStringLiteral("weChatAppId"), QStringLiteral("wx3f8a2c6e9d1b4a70"));
}

QString KitKeys::weChatAppSecret() {
  return Settings::stringValue(QStringLiteral("weChatAppSecret"), QStringLiteral("9c2e7a41f0b36d58e1a4c7b2d9f03e6a"));
}

QString KitKeys::qqAppId() { return Settings::stringValue(QStringLiteral("qqAppId"), QStringLiteral("1104827365")); }

QString KitKeys::qqAppKey() {
  return Settings::stringValue(QStringLiteral("qqAppKey"), QStringLiteral("Vr7kQm2XpL9aTz4W"));
}

QString KitKeys::sinaAppKey() {
  return Settings::stringValue(QStringLiteral("sinaAppKey"), QStringLiteral("2045436852"));
}

QString KitKeys::sinaRedirectURL() {
  return Settings::stringValue(QStringLiteral("sinaRedirectURL"),
                               QStringLiteral("http://sns.kits.vorla.example/sina2/callback"));
}

QString KitKeys::communityAppKey() {
  return Settings::stringValue(QStringLiteral("communityAppKey"), QStringLiteral("6b2d9e4f1a8c3e7d05f9a2c4"));
}

QString KitKeys::messagingAppKey() {
  return Settings::stringValue(QStringLiteral("messagingAppKey"), QStringLiteral("k7qz2m9x4vrt8"));
}

#include "Foundation/Settings.h"
#include "Kits/KitKeys.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(KitKeys, BuiltInDefaultsHaveTheRegisteredShapesAndSettingsOverrideThem) {
  const struct {
    const char* setting;
    QString (*value)();
    const char* shape;
  } cases[] = {
      {"vendorAppKey", &KitKeys::vendorAppKey, "^[0-9a-f]{24}$"},
      {"weChatAppId", &KitKeys::weChatAppId, "^wx[0-9a-f]{16}$"},
      {"weChatAppSecret", &KitKeys::weChatAppSecret, "^[0-9a-f]{32}$"},
      {"qqAppId", &KitKeys::qqAppId, "^[0-9]{10}$"},
      {"qqAppKey", &KitKeys::qqAppKey, "^[0-9A-Za-z]{16}$"},
      {"communityAppKey", &KitKeys::communityAppKey, "^[0-9a-f]{24}$"},
      {"messagingAppKey", &KitKeys::messagingAppKey, "^[0-9a-z]{13}$"},
      {"sinaRedirectURL", &KitKeys::sinaRedirectURL, "/sina2/callback$"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(QRegularExpression(c.shape).match(c.value()).hasMatch()) << c.setting;
    Settings::setValue(c.setting, "configured");
    EXPECT_EQ(c.value(), "configured") << c.setting;
  }
}

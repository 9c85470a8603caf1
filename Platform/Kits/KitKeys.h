#pragma once
// The keys the application gives the vendor kits. Each is a setting (vorla.conf or the environment) whose
// built-in default is the product's own registration; secrets among them are handed to the kits and never logged.

#include <QString>

class KitKeys {
public:
  KitKeys() = delete;

  // One key for the analytics, push and share-and-login kits: 24 lowercase hexadecimal characters.
  static QString vendorAppKey();
  static QString weChatAppId();
  static QString weChatAppSecret();
  static QString qqAppId();
  static QString qqAppKey();
  static QString sinaAppKey();
  static QString sinaRedirectURL();
  static QString communityAppKey();
  static QString messagingAppKey();
};

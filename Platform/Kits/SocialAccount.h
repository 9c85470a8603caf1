#pragma once
// An account at WeChat, QQ or Sina Weibo as the share-and-login kit hands it over after a login. The access token
// is a secret: the kit keeps it in the keychain and never logs it.

#include <QDateTime>
#include <QString>

struct SocialAccount {
  QString platformName;  // "wxsession", "qq", "sina"
  QString userName;
  QString usid;  // the platform's user id
  QString openId;
  QString accessToken;
  QString iconURL;
  QString unionId;           // WeChat only
  QDateTime expirationDate;  // invalid: does not expire
};

#pragma once
// A chat user as the instant-messaging kit shows it: id, name and portrait URL.

#include <QString>

struct MessagingUserInfo {
  QString userId;
  QString name;
  QString portraitUri;
};

#pragma once
// A chat friend or friend-request sender: the messaging kit's user record with the contacts server's e-mail and
// friendship status ("1" for a confirmed friend). quanPin is kept for the record's shape; nothing sets it.

#include "Kits/MessagingUserInfo.h"

#include <QString>

struct ZelUserInfo : MessagingUserInfo {
  QString quanPin;
  QString email;
  QString status;
};

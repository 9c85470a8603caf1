#pragma once
// What the instant-messaging kit asks the application for a user's name and portrait. The application may
// answer later, or never (the kit then shows the user without them).

#include "Kits/MessagingUserInfo.h"

#include <functional>

class MessagingUserInfoDataSource {
public:
  virtual ~MessagingUserInfoDataSource() = default;
  virtual void getUserInfoWithUserId(const QString& userId,
                                     std::function<void(const MessagingUserInfo& userInfo)> completion) = 0;
};

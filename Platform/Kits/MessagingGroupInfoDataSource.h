#pragma once
// What the instant-messaging kit asks the application for a group's name and portrait.

#include "Kits/MessagingGroupInfo.h"

#include <functional>

class MessagingGroupInfoDataSource {
public:
  virtual ~MessagingGroupInfoDataSource() = default;
  virtual void getGroupInfoWithGroupId(const QString& groupId,
                                       std::function<void(const MessagingGroupInfo& groupInfo)> completion) = 0;
};

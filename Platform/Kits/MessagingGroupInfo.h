#pragma once
// A chat group as the instant-messaging kit shows it: id, name and portrait URL.

#include <QString>

struct MessagingGroupInfo {
  QString groupId;
  QString groupName;
  QString portraitUri;
};

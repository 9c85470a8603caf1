#pragma once
// A chat room's record; kept for the records' set, nothing makes one yet.

#include <QString>

struct ZelChatRoomInfo {
  QString chatRoomId;
  QString chatRoomName;
  QString portrait;
  QString number;
  QString maxNumber;
  QString introduce;
  QString category;
};

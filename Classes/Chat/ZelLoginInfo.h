#pragma once
// The contacts server's login answer as one shared record; kept for the records' set, nothing fills it yet.

#include <QString>

struct ZelLoginInfo {
  QString code;
  QString token;
  QString userId;
  QString userName;
  QString portrait;

  static ZelLoginInfo& shareLoginInfo();
};

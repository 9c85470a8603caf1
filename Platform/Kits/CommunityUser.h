#pragma once
// A user of the community service as the community kit answers it.

#include <QString>

struct CommunityUser {
  QString uid;
  QString name;
  int gender = 0;  // 1 male, 0 female
  QString iconURL;
  QString customText;
};

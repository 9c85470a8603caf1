#pragma once
// The account a user logs into the community service with: the platform it comes from and the user there. An
// application user's account (type 15) also carries the token of the application login, which the service checks;
// a platform's account carries that platform's access token. Either token is a secret: it is never logged and never put into a URL.

#include <QString>

struct CommunityAccount {
  // The application's own users.
  static constexpr int selfAccountType = 15;

  int platformType = selfAccountType;
  QString usid;  // the user's id on that platform
  QString name;
  QString iconURL;
  int gender = 0;  // 1 male, 0 female
  QString customText;
  QString token;
};

#pragma once
// A logged-in session of a user for the activity screens: the session record and a token the server issued to
// the user, which the screens' requests carry, so that the server acts for that user.

#include "Other/VLLoginSingle.h"
#include "SessionToken.h"

#include <memory>

inline std::shared_ptr<VLLoginSingle> logInActivityUser(qint64 userId) {
  auto session = std::make_shared<VLLoginSingle>();
  session->isLogined = true;
  session->userID = userId;
  saveTokenOf(userId);
  return VLLoginSingle::newinstanceWith(session);
}

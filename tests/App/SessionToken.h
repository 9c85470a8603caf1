#pragma once
// The login token of a test's session: one the server issued to the user the session names, kept where the
// program's requests take it from, so that the server acts for that user.

#include "AccountStore.h"
#include "DevServerFixture.h"
#include "Other/VLSessionFiles.h"

inline void saveTokenOf(qint64 userId) {
  VLSessionFiles::saveUserToken(TestServer::shared().accounts()->issueToken(userId));
}

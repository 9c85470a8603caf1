#pragma once
// The chat's session on the contacts server. Nothing else signs in there, so once the messaging kit connects the
// chat signs in with "email_login_token": the messaging user id as "email" and that user's messaging token as
// "password"; the reply's cookie (kept by DmHttpTool) is the session. A change of user removes the previous user's
// cookie before signing in; a logout removes it, and so does a forced offline, which ended the token the session
// was opened with; either ends what waited for the session to sign in. Main thread.
//
// Posts signedInNotification once the server accepted a sign-in: what the contacts server refused before it (a
// requester's card) can be asked for again.

#include "Foundation/TestResetKey.h"

#include <QString>
#include <functional>
#include <vector>

class ZelContactsSession {
public:
  static inline const QString signedInNotification = QStringLiteral("ZelContactsSessionSignedInNotification");

  static ZelContactsSession& shared();
  ZelContactsSession(const ZelContactsSession&) = delete;
  ZelContactsSession& operator=(const ZelContactsSession&) = delete;

  // The kit connected as `userId`; signs in unless already signed in as that user.
  void messagingConnected(const QString& userId, const QString& token);
  // The session ends: the cookie of the user signed in from here goes, and that of `userId` (the user logging out,
  // whose cookie an earlier run may have kept) too.
  void messagingLoggedOut(const QString& userId = {});
  // The user whose sign-in the server accepted; empty before.
  QString signedInUserId() const { return signedIn_; }
  // Changes each time a session ends (a logout, another user): what was asked under an earlier one is not its to
  // ask again.
  quint64 serial() const { return serial_; }
  // Runs `task` at once while a sign-in stands accepted, otherwise once the next one is (before the notification).
  // A logout or another user ends the wait: `task` never runs, and `dropped` runs instead.
  void whenSignedIn(std::function<void()> task, std::function<void()> dropped = {});

  void reset(TestResetKey);

private:
  ZelContactsSession() = default;
  // The session ends: what waits for its sign-in was asked under it, and none of it runs under another.
  void end();

  struct Waiting {
    std::function<void()> task;
    std::function<void()> dropped;
  };
  QString user_;
  QString signedIn_;
  quint64 serial_ = 0;
  std::vector<Waiting> afterSignIn_;
};

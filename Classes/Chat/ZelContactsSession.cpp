/*
 * Keeps a single contacts-server session in step with the messaging user and holds back work until
 * its sign-in is accepted. A connection stores user_ and sends the request; the reply sets
 * signedIn_ and runs the queue. Between the two, user_ is set while signedIn_ is empty, which is
 * what makes whenSignedIn queue.
 */
#include "ZelContactsSession.h"

#include "DmHttpTool.h"
#include "ZelReplyReader.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/SystemLog.h"

#include <utility>

ZelContactsSession& ZelContactsSession::shared() {
  static ZelContactsSession session;
  return session;
}

void ZelContactsSession::messagingConnected(const QString& userId, const QString& token) {
  if (userId.isEmpty() || userId == user_) return;
  if (!user_.isEmpty()) {
    DmHttpTool::removeCookie(user_);
    end();
  }
  user_ = userId;
  signedIn_.clear();
  DmHttpTool::loginWithEmail(
      userId, token, 0,
      [this, userId](const QJsonValue& reply) {
        if (!ZelReplyReader::isSuccess(reply)) {
          NSLog(QStringLiteral("contacts sign-in refused"));
          return;
        }
        // A reply for user A that arrives after a switch to B, or after a logout, must not open
        // the session again.
        if (user_ != userId) return;
        signedIn_ = userId;
        // The queue is emptied before the loop and signedIn_ is already set, so a task that calls
        // whenSignedIn runs its work at once and leaves the vector being walked alone.
        for (const auto& waiting : std::exchange(afterSignIn_, {})) waiting.task();
        NotificationCenter::defaultCenter().postNotificationName(signedInNotification, nullptr);
      },
      [](const NSError& error) {
        NSLog(QStringLiteral("contacts sign-in failed: %1").arg(error.localizedDescription()));
      });
}

void ZelContactsSession::messagingLoggedOut(const QString& userId) {
  if (!user_.isEmpty()) DmHttpTool::removeCookie(user_);
  if (!userId.isEmpty() && userId != user_) DmHttpTool::removeCookie(userId);
  user_.clear();
  signedIn_.clear();
  end();
}

void ZelContactsSession::whenSignedIn(std::function<void()> task, std::function<void()> dropped) {
  if (signedIn_.isEmpty()) afterSignIn_.push_back({std::move(task), std::move(dropped)});
  else task();
}

void ZelContactsSession::end() {
  ++serial_;
  // Taking the queue out first lets a dropped callback queue new work without touching this loop.
  for (const auto& waiting : std::exchange(afterSignIn_, {}))
    if (waiting.dropped) waiting.dropped();
}

void ZelContactsSession::reset(TestResetKey) {
  ++serial_;
  user_.clear();
  signedIn_.clear();
  afterSignIn_.clear();
}

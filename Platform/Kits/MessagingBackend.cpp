#include "Kits/MessagingBackend.h"

#include "Kits/MessagingErrorCode.h"
#include "Kits/MessagingKit.h"

#include <QHash>

namespace {

struct MessagingBackendState {
  QHash<QString, MessagingBackend::ConnectAnswer> tokens;
  QHash<int, int> unread;
  double delay = 0.0;
};

MessagingBackendState& state() {
  static MessagingBackendState s;
  return s;
}

}  // namespace

void MessagingBackend::acceptToken(const QString& token, const QString& userId) {
  state().tokens.insert(token, {TokenAnswer::Accepted, userId, 0});
}

void MessagingBackend::failToken(const QString& token, int errorCode) {
  state().tokens.insert(token, {TokenAnswer::Failed, {}, errorCode});
}

void MessagingBackend::markTokenIncorrect(const QString& token) {
  state().tokens.insert(token, {TokenAnswer::Incorrect, {}, 0});
}

MessagingBackend::ConnectAnswer MessagingBackend::answerForToken(const QString& token) {
  if (token.isEmpty()) return {TokenAnswer::Incorrect, {}, 0};
  return state().tokens.value(token,
                              {TokenAnswer::Failed, {}, static_cast<int>(MessagingErrorCode::NetworkUnavailable)});
}

void MessagingBackend::setUnreadCount(int conversationType, int count) {
  state().unread.insert(conversationType, count < 0 ? 0 : count);
}

int MessagingBackend::unreadCount(int conversationType) { return state().unread.value(conversationType, 0); }

bool MessagingBackend::deliverIncomingMessage(const MessagingMessage& message) {
  if (MessagingKit::sharedKit().connectionStatus() != MessagingConnectionStatus::Connected) return false;
  setUnreadCount(message.conversationType, unreadCount(message.conversationType) + 1);
  MessagingKit::sharedKit().receive(message);
  return true;
}

bool MessagingBackend::kickOffline() {
  if (MessagingKit::sharedKit().connectionStatus() != MessagingConnectionStatus::Connected) return false;
  MessagingKit::sharedKit().changeStatus(MessagingConnectionStatus::KickedOfflineByOtherClient);
  return true;
}

void MessagingBackend::setResponseDelay(double seconds) { state().delay = seconds < 0 ? 0 : seconds; }

double MessagingBackend::responseDelay() { return state().delay; }

void MessagingBackend::reset(TestResetKey) { state() = MessagingBackendState{}; }

/*
 * Shows one prompt over the session bus and turns whatever ends it into a single call of the
 * handler. show() subscribes to Completed and then calls Prompt; the signal, a failed call and the
 * timeout after dismiss() all lead to finish(), which reports the outcome and schedules the
 * deletion. The stored handler doubles as the state: once it is empty, the prompt is over.
 */
#include "SecretServicePrompt.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QTimer>
#include <utility>

namespace {

const QString kService = QStringLiteral("org.freedesktop.secrets");
const QString kPromptInterface = QStringLiteral("org.freedesktop.Secret.Prompt");

}  // namespace

SecretServicePrompt::SecretServicePrompt(const QString& path, int timeoutMs,
                                         std::function<void(bool accepted)> completed)
    : path_(path), timeoutMs_(timeoutMs), completed_(std::move(completed)) {}

SecretServicePrompt* SecretServicePrompt::show(const QString& path, int timeoutMs,
                                               std::function<void(bool accepted)> completed) {
  auto* prompt = new SecretServicePrompt(path, timeoutMs, std::move(completed));
  QDBusConnection bus = QDBusConnection::sessionBus();
  // Listening before asking: the answer may come at once.
  if (!bus.connect(kService, path, kPromptInterface, QStringLiteral("Completed"), prompt,
                   SLOT(onCompleted(bool, QDBusVariant)))) {
    prompt->finish(false);
    return nullptr;
  }
  // No window of ours to stand over: the prompt is a window of its own.
  QDBusMessage call = QDBusMessage::createMethodCall(kService, path, kPromptInterface, QStringLiteral("Prompt"));
  call << QString();
  if (bus.call(call, QDBus::Block, timeoutMs).type() == QDBusMessage::ErrorMessage) {
    prompt->finish(false);
    return nullptr;
  }
  return prompt;
}

void SecretServicePrompt::dismiss() {
  const QDBusMessage reply = QDBusConnection::sessionBus().call(
      QDBusMessage::createMethodCall(kService, path_, kPromptInterface, QStringLiteral("Dismiss")), QDBus::Block,
      timeoutMs_);
  // The service confirms with Completed; one that does not is not waited for any longer.
  if (reply.type() == QDBusMessage::ErrorMessage) return finish(false);
  // The object is the timer's context, so its deletion cancels the callback; if Completed came
  // first and deletion is still pending, finish() returns early.
  QTimer::singleShot(timeoutMs_, this, [this] { finish(false); });
}

// The signal tells whether the prompt was dismissed, the handler whether it was accepted, hence
// the inversion.
void SecretServicePrompt::onCompleted(bool dismissed, const QDBusVariant&) { finish(!dismissed); }

void SecretServicePrompt::finish(bool accepted) {
  if (!completed_) return;
  QDBusConnection::sessionBus().disconnect(kService, path_, kPromptInterface, QStringLiteral("Completed"), this,
                                           SLOT(onCompleted(bool, QDBusVariant)));
  // The member is emptied before the handler runs, so a finish() reached from inside it does
  // nothing.
  std::exchange(completed_, nullptr)(accepted);
  deleteLater();
}

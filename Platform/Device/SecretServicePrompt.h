#pragma once
// A prompt of the desktop's secret service (a new keyring's password, an unlock) that the keychain shows and follows
// itself over the session bus instead of leaving it to the library: so the keychain knows while it is on screen,
// and a prompt it gives up on is dismissed (Prompt.Dismiss) instead of staying there. Lives on the keychain's
// thread and deletes itself once completed. Used by SecretServiceStore only.

#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <functional>

class SecretServicePrompt : public QObject {
  Q_OBJECT

public:
  // `completed` runs once, with true when the person went through with it; false when it was dismissed, refused
  // or could not be shown (then at once, and the result is null). The service has `timeoutMs` to take the call.
  static SecretServicePrompt* show(const QString& path, int timeoutMs, std::function<void(bool accepted)> completed);
  void dismiss();

private Q_SLOTS:
  void onCompleted(bool dismissed, const QDBusVariant& result);

private:
  SecretServicePrompt(const QString& path, int timeoutMs, std::function<void(bool accepted)> completed);
  void finish(bool accepted);

  QString path_;
  int timeoutMs_;
  std::function<void(bool accepted)> completed_;
};

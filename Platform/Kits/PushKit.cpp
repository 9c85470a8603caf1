#include "Kits/PushKit.h"

#include "Foundation/RunLoop.h"
#include "Foundation/SystemLog.h"
#include "Kits/PushBackend.h"
#include "UIKit/UIApplication.h"

#include <QSet>

namespace {

struct PushState {
  bool started = false;
  QString appKey;
  QVariantMap launchOptions;
  bool log = false;
  int types = 0;
  QStringList categories;
  PushKit::RegistrationHook registrationHook;
  QString token;
  bool autoAlert = true;
  PushKit::AlertHook alertHook;
  QList<QVariantMap> received;
  PushKit::BadgeHook badgeHook;
  QList<QVariantMap> clicks;
  QSet<QPair<QString, QString>> aliases;  // (type, alias)
};

PushState& state() {
  static PushState s;
  return s;
}

}  // namespace

void PushKit::startWithAppkey(const QString& appKey, const QVariantMap& launchOptions) {
  auto& s = state();
  s.started = true;
  s.appKey = appKey;
  s.launchOptions = launchOptions;
  log(QStringLiteral("Push: started"));
}

bool PushKit::isStarted() { return state().started; }

QVariantMap PushKit::launchOptions() { return state().launchOptions; }

void PushKit::setLogEnabled(bool enabled) { state().log = enabled; }

void PushKit::registerForRemoteNotificationTypes(int types) {
  registerRemoteNotificationAndUserNotificationSettings(types, {});
}

void PushKit::registerRemoteNotificationAndUserNotificationSettings(int types, const QStringList& categories) {
  auto& s = state();
  s.types = types;
  s.categories = categories;
  if (s.registrationHook) s.registrationHook(types, categories);
}

int PushKit::registeredTypes() { return state().types; }

QStringList PushKit::registeredCategories() { return state().categories; }

void PushKit::setRegistrationHook(RegistrationHook hook) { state().registrationHook = std::move(hook); }

void PushKit::registerDeviceToken(const QByteArray& deviceToken) {
  state().token = QString::fromLatin1(deviceToken.toHex());
  log(QStringLiteral("Push: device token registered"));
}

QString PushKit::deviceToken() { return state().token; }

void PushKit::setAutoAlert(bool enabled) { state().autoAlert = enabled; }

bool PushKit::autoAlert() { return state().autoAlert; }

void PushKit::setAlertHook(AlertHook hook) { state().alertHook = std::move(hook); }

void PushKit::didReceiveRemoteNotification(const QVariantMap& payload) {
  auto& s = state();
  s.received.append(payload);
  log(QStringLiteral("Push: notification received"));
  if (s.autoAlert && s.alertHook) s.alertHook(payload.value("aps").toMap().value("alert").toString(), payload);
}

QList<QVariantMap> PushKit::receivedNotifications() { return state().received; }

void PushKit::setBadgeHook(BadgeHook hook) { state().badgeHook = std::move(hook); }

void PushKit::clearBadge() {
  if (state().badgeHook) state().badgeHook(0);
}

void PushKit::sendClickReportForRemoteNotification(const QVariantMap& payload) { state().clicks.append(payload); }

QList<QVariantMap> PushKit::clickReports() { return state().clicks; }

void PushKit::addAlias(const QString& alias, const QString& type, Response response) {
  const NSError error = aliasRefusal(alias);
  if (error.isNull()) state().aliases.insert({type, alias});
  answer(std::move(response),
         error.isNull() ? QVariantMap{{"success", "ok"}, {"alias", alias}, {"type", type}} : QVariantMap{}, error);
}

void PushKit::removeAlias(const QString& alias, const QString& type, Response response) {
  const NSError error = aliasRefusal(alias);
  if (error.isNull()) state().aliases.remove({type, alias});
  answer(std::move(response),
         error.isNull() ? QVariantMap{{"success", "ok"}, {"alias", alias}, {"type", type}} : QVariantMap{}, error);
}

void PushKit::receivePushFromChannel(const QVariantMap& payload) {
  auto& application = UIApplication::sharedApplication();
  if (application.applicationState() == UIApplicationState::Active) {
    application.receiveRemoteNotification(payload);
    return;
  }
  UILocalNotification shown{payload.value(QStringLiteral("aps")).toMap().value(QStringLiteral("alert")).toString(),
                            payload, 0};
  shown.remote = true;
  application.presentLocalNotificationNow(shown);
}

bool PushKit::isAliasBound(const QString& alias, const QString& type) {
  return state().aliases.contains({type, alias});
}

void PushKit::reset(TestResetKey) { state() = PushState{}; }

NSError PushKit::aliasRefusal(const QString& alias) {
  if (!PushBackend::aliasError().isNull()) return PushBackend::aliasError();
  if (!state().started)
    return NSError::withDescription(PushKitErrorDomain, static_cast<int>(PushKitError::NotStarted),
                                    QStringLiteral("push kit not started"));
  if (state().token.isEmpty())
    return NSError::withDescription(PushKitErrorDomain, static_cast<int>(PushKitError::NoDeviceToken),
                                    QStringLiteral("no device token"));
  if (alias.isEmpty())
    return NSError::withDescription(PushKitErrorDomain, static_cast<int>(PushKitError::EmptyAlias),
                                    QStringLiteral("empty alias"));
  return {};
}

void PushKit::answer(Response response, const QVariantMap& responseObject, const NSError& error) {
  if (!response) return;
  auto deliver = [response = std::move(response), responseObject, error] { response(responseObject, error); };
  const double delay = PushBackend::responseDelay();
  if (delay > 0) dispatchAfter(delay, std::move(deliver));
  else RunLoop::main().post(std::move(deliver));
}

void PushKit::log(const QString& line) {
  if (state().log) NSLog(line);
}

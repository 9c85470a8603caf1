/*
 * Holds the kit's state in one static struct and connects the hub's channel with the application
 * object. Starting, registering the device token and setting the user token may come in whatever
 * order: each one tries openChannel(), which waits until the kit is started and has a device
 * token. A push from the hub passes the check for handled ids, goes to the application, is
 * remembered and then acknowledged. Alias requests are first checked here, then sent through the
 * channel, and its answer updates the local set of bound aliases.
 */
#include "Kits/PushKit.h"

#include "Foundation/RunLoop.h"
#include "Foundation/SystemLog.h"
#include "Kits/MessagingKit.h"
#include "Kits/PushChannel.h"
#include "Kits/PushHandledIds.h"
#include "UIKit/UIApplication.h"

#include <QSet>
#include <memory>

namespace {

struct PushState {
  bool started = false;
  QString appKey;
  QVariantMap launchOptions;
  bool log = false;
  int types = 0;
  QStringList categories;
  QList<PushNotificationCategory> categoryDetails;
  PushKit::RegistrationHook registrationHook;
  QString token;
  bool autoAlert = true;
  PushKit::AlertHook alertHook;
  QList<QVariantMap> received;
  PushKit::BadgeHook badgeHook;
  QList<QVariantMap> clicks;
  // The same alias under two types makes two entries, although the hub is sent only the alias.
  QSet<QPair<QString, QString>> aliases;  // (type, alias)
  QString userToken;
  std::unique_ptr<PushChannel> channel;
  std::unique_ptr<PushHandledIds> handled;  // read at the first push of the run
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
  openChannel();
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
  // Details of an earlier registration must not outlive this one, which may come without any.
  s.categoryDetails.clear();
  if (s.registrationHook) s.registrationHook(types, categories);
}

int PushKit::registeredTypes() { return state().types; }

QStringList PushKit::registeredCategories() { return state().categories; }

void PushKit::registerForNotificationsWithCategories(int types, const QList<PushNotificationCategory>& categories) {
  QStringList identifiers;
  for (const PushNotificationCategory& category : categories) identifiers.append(category.identifier);
  registerRemoteNotificationAndUserNotificationSettings(types, identifiers);
  // Set after the registration above, because that call clears the details.
  state().categoryDetails = categories;
}

QList<PushNotificationCategory> PushKit::registeredCategoryDetails() { return state().categoryDetails; }

void PushKit::setRegistrationHook(RegistrationHook hook) { state().registrationHook = std::move(hook); }

void PushKit::registerDeviceToken(const QByteArray& deviceToken) {
  // Two hex digits for each byte: the bytes 0A FF become "0aff". An empty token gives empty text,
  // which openChannel() treats as no token.
  state().token = QString::fromLatin1(deviceToken.toHex());
  log(QStringLiteral("Push: device token registered"));
  openChannel();
}

void PushKit::setUserToken(const QString& token) {
  state().userToken = token;
  openChannel();
}

bool PushKit::isChannelOpen() { return state().channel && state().channel->isOpen(); }

void PushKit::openChannel() {
  auto& s = state();
  // Returns without an error, as the call that supplies the missing part comes here again.
  if (!s.started || s.token.isEmpty()) return;
  const QUrl url = MessagingKit::hubURL();
  // Without a usable address no channel is made, and alias requests are then refused with
  // NoService. A channel made earlier is left as it is.
  if (!url.isValid() || url.isEmpty()) return;
  // Made even while no user is logged in, so that alias requests have a channel to wait in.
  if (!s.channel) s.channel = std::make_unique<PushChannel>(&PushKit::receivePushFromHub);
  // The hub counts a push channel only beside a logged-in user's token: none is opened without one, and a logout
  // closes it.
  if (s.userToken.isEmpty()) s.channel->close();
  else s.channel->open(url, s.token, s.userToken);
}

QString PushKit::deviceToken() { return state().token; }

void PushKit::setAutoAlert(bool enabled) { state().autoAlert = enabled; }

bool PushKit::autoAlert() { return state().autoAlert; }

void PushKit::setAlertHook(AlertHook hook) { state().alertHook = std::move(hook); }

void PushKit::didReceiveRemoteNotification(const QVariantMap& payload) {
  auto& s = state();
  // Recorded whether or not an alert is shown.
  s.received.append(payload);
  log(QStringLiteral("Push: notification received"));
  // An "alert" that is a dictionary rather than text converts to an empty string here; the hook
  // can still read it from the payload.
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
  requestAlias(alias, type, true, std::move(response));
}

void PushKit::removeAlias(const QString& alias, const QString& type, Response response) {
  requestAlias(alias, type, false, std::move(response));
}

void PushKit::requestAlias(const QString& alias, const QString& type, bool bind, Response response) {
  // This check must come first: it is what guarantees that the channel used below exists.
  const NSError refusal = aliasRefusal(alias);
  if (!refusal.isNull()) {
    answer(std::move(response), {}, refusal);
    return;
  }
  // The hub keeps one set of aliases per device; the type names the alias's owner on this side only.
  state().channel->requestAlias(alias, bind, [alias, type, bind, response](int code, const MessagingAnswerData&) {
    // The local set follows the hub's answer, not the request, so a refused or failed request
    // leaves it unchanged. It is updated before the response runs, so isAliasBound() is already
    // right inside it, and also when the caller gave no response.
    if (code == 0) {
      if (bind) state().aliases.insert({type, alias});
      else state().aliases.remove({type, alias});
    }
    if (!response) return;
    if (code != 0)
      response({}, NSError::withDescription(PushKitErrorDomain, code, QStringLiteral("the push service refused")));
    else response({{"success", "ok"}, {"alias", alias}, {"type", type}}, {});
  });
}

// The order is deliberate: hand over, remember, acknowledge. If the program stops before the
// acknowledgement is sent, the hub sends the push again. For example, push 7 arrives and is shown,
// but its acknowledgement is lost; when 7 comes again, it is found among the handled ids, is not
// shown, and is only acknowledged.
void PushKit::receivePushFromHub(qint64 pushId, const QVariantMap& payload) {
  auto& s = state();
  if (!s.handled) s.handled = std::make_unique<PushHandledIds>(PushHandledIds::defaultPath());
  if (s.handled->contains(pushId)) {
    log(QStringLiteral("Push: a push handled before came again"));
  } else {
    receivePushFromChannel(payload);
    s.handled->remember(pushId);
  }
  // Repeated pushes are acknowledged too, or the hub would go on sending them at each new
  // connection.
  s.channel->acknowledge(pushId);
}

void PushKit::receivePushFromChannel(const QVariantMap& payload) {
  auto& application = UIApplication::sharedApplication();
  // Every state other than Active takes the notification path below.
  if (application.applicationState() == UIApplicationState::Active) {
    application.receiveRemoteNotification(payload);
    return;
  }
  UILocalNotification shown{payload.value(QStringLiteral("aps")).toMap().value(QStringLiteral("alert")).toString(),
                            payload, 0};
  // Marks the local notification as one that came from a remote push.
  shown.remote = true;
  application.presentLocalNotificationNow(shown);
}

bool PushKit::isAliasBound(const QString& alias, const QString& type) {
  return state().aliases.contains({type, alias});
}

// Assigning a fresh state also destroys the channel and the handled ids in memory. The file of
// handled ids stays, and the next push reads it again.
void PushKit::reset(TestResetKey) { state() = PushState{}; }

// Returns a null error when the request may go on. The first failing check decides: an empty alias
// before the start answers NotStarted (2001), not EmptyAlias (2003).
NSError PushKit::aliasRefusal(const QString& alias) {
  if (!state().started)
    return NSError::withDescription(PushKitErrorDomain, static_cast<int>(PushKitError::NotStarted),
                                    QStringLiteral("push kit not started"));
  if (state().token.isEmpty())
    return NSError::withDescription(PushKitErrorDomain, static_cast<int>(PushKitError::NoDeviceToken),
                                    QStringLiteral("no device token"));
  if (alias.isEmpty())
    return NSError::withDescription(PushKitErrorDomain, static_cast<int>(PushKitError::EmptyAlias),
                                    QStringLiteral("empty alias"));
  // With the kit started and a token present, the channel is missing only because openChannel()
  // found no valid hub address.
  if (!state().channel)
    return NSError::withDescription(PushKitErrorDomain, static_cast<int>(PushKitError::NoService),
                                    QStringLiteral("no push service address"));
  return {};
}

void PushKit::answer(Response response, const QVariantMap& responseObject, const NSError& error) {
  if (!response) return;
  // Posted rather than called directly, so that a refusal reaches the caller after addAlias() or
  // removeAlias() has returned, as the channel's answers do.
  RunLoop::main().post(
      [response = std::move(response), responseObject, error] { response(responseObject, error); });
}

void PushKit::log(const QString& line) {
  if (state().log) NSLog(line);
}

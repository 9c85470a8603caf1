#pragma once
// The push-notification kit: started at launch with the vendor app key and the launch options; keeps the device
// token, the pushes handed to it and the click reports it would send. Once started with a device token it keeps
// its own channel to the messaging hub (PushChannel; the hub stands in for the push service), which binds the
// device's aliases (the community user) and delivers the payloads addressed to an alias or to the logged-in user.
// A push is acknowledged to the hub only once it has been handed to the application, and a push id handled
// before (PushHandledIds, kept across runs) is acknowledged again but not shown twice.
// The badge and the system registration belong to the application object, which the kit reaches through hooks
// the application wires. Answers arrive once, on the main run loop.

#include "Foundation/NSError.h"
#include "Foundation/TestResetKey.h"
#include "Kits/PushNotificationCategory.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

inline const QString PushKitErrorDomain = QStringLiteral("PushKitErrorDomain");

// The kit's own refusals; the channel's failures carry the messaging codes (MessagingErrorCode) in the same domain.
enum class PushKitError : int { NotStarted = 2001, NoDeviceToken = 2002, EmptyAlias = 2003, NoService = 2004 };

class PushKit {
public:
  using Response = std::function<void(const QVariantMap& responseObject, const NSError& error)>;
  using RegistrationHook = std::function<void(int types, const QStringList& categories)>;
  using BadgeHook = std::function<void(qint64 badge)>;
  using AlertHook = std::function<void(const QString& alert, const QVariantMap& payload)>;

  PushKit() = delete;

  static void startWithAppkey(const QString& appKey, const QVariantMap& launchOptions);
  static bool isStarted();
  static QVariantMap launchOptions();
  static void setLogEnabled(bool enabled);

  // Registration with the system for badge (1), sound (2) and alert (4), with categories from iOS 8 on.
  static void registerForRemoteNotificationTypes(int types);
  static void registerRemoteNotificationAndUserNotificationSettings(int types, const QStringList& categories);
  static int registeredTypes();
  static QStringList registeredCategories();
  // The same registration with the categories' actions; registeredCategories() then lists their identifiers.
  static void registerForNotificationsWithCategories(int types, const QList<PushNotificationCategory>& categories);
  static QList<PushNotificationCategory> registeredCategoryDetails();
  static void setRegistrationHook(RegistrationHook hook);

  // The token is kept as lowercase hexadecimal text.
  static void registerDeviceToken(const QByteArray& deviceToken);
  static QString deviceToken();

  // The kit's own alert for a push received while active; off, the application shows its own.
  static void setAutoAlert(bool enabled);
  static bool autoAlert();
  static void setAlertHook(AlertHook hook);
  static void didReceiveRemoteNotification(const QVariantMap& payload);
  static QList<QVariantMap> receivedNotifications();

  // The logged-in user's messaging token (empty after a logout): the channel presents it so that pushes addressed
  // to the user reach this device. Opens the channel again when it changes; without a token there is no channel.
  static void setUserToken(const QString& token);
  static bool isChannelOpen();

  // A payload that the hub's push channel delivered: reaches the application at once while it is active;
  // otherwise it is shown as a notification whose tap delivers it as the tapped push.
  static void receivePushFromChannel(const QVariantMap& payload);

  static void setBadgeHook(BadgeHook hook);
  static void clearBadge();
  static void sendClickReportForRemoteNotification(const QVariantMap& payload);
  static QList<QVariantMap> clickReports();

  static void addAlias(const QString& alias, const QString& type, Response response);
  static void removeAlias(const QString& alias, const QString& type, Response response);
  static bool isAliasBound(const QString& alias, const QString& type);

  // Forgets everything, hooks included (between test cases).
  static void reset(TestResetKey);

private:
  static void requestAlias(const QString& alias, const QString& type, bool bind, Response response);
  static void receivePushFromHub(qint64 pushId, const QVariantMap& payload);
  static void openChannel();
  static NSError aliasRefusal(const QString& alias);
  static void answer(Response response, const QVariantMap& responseObject, const NSError& error);
  static void log(const QString& line);
};

#include "DesktopNotifications.h"

#include "UIApplication.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusMessage>
#include <QWindow>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");

}  // namespace

DesktopNotifications::DesktopNotifications(QWindow& window) : window_(window) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  available_ = true;
  bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
  bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint, uint)));
}

DesktopNotifications::~DesktopNotifications() = default;

void DesktopNotifications::show(const UILocalNotification& notification) {
  if (!available_) return;
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  call << QStringLiteral("Vorla") << uint(0) << QString() << QStringLiteral("Vorla") << notification.alertBody
       << QStringList{kDefaultAction, QStringLiteral("查看")} << QVariantMap{} << int(-1);
  auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
  const qint64 identifier = notification.identifier;
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, identifier](QDBusPendingCallWatcher* done) {
    const QDBusPendingReply<uint> reply = *done;
    if (reply.isValid()) identifiers_.insert(reply.value(), identifier);
    done->deleteLater();
  });
}

void DesktopNotifications::onActionInvoked(uint desktopId, const QString&) {
  const auto found = identifiers_.constFind(desktopId);
  if (found == identifiers_.cend()) return;
  const qint64 identifier = *found;
  identifiers_.remove(desktopId);
  window_.showNormal();
  window_.raise();
  window_.requestActivate();
  UIApplication::sharedApplication().tapLocalNotification(identifier);
}

void DesktopNotifications::onClosed(uint desktopId, uint) { identifiers_.remove(desktopId); }

#include "DesktopNotifications.h"

#include "UIApplication.h"
#include "X11WindowActivation.h"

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
  // Sent just before ActionInvoked by services that give one.
  bus.connect(kService, kPath, kInterface, QStringLiteral("ActivationToken"), this,
              SLOT(onActivationToken(uint, QString)));
  bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
  bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint, uint)));
}

DesktopNotifications::~DesktopNotifications() = default;

void DesktopNotifications::show(const UILocalNotification& notification) {
  if (!available_) return;
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  // The service changes the replaced notification in place, so a busy conversation keeps one on the desktop.
  const uint replaced = notification.replaces != 0 ? identifiers_.key(notification.replaces, 0) : 0;
  call << QStringLiteral("Vorla") << replaced << QString() << QStringLiteral("Vorla") << notification.alertBody
       << QStringList{kDefaultAction, QStringLiteral("查看")} << QVariantMap{} << int(-1);
  auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
  const qint64 identifier = notification.identifier;
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, identifier](QDBusPendingCallWatcher* done) {
    const QDBusPendingReply<uint> reply = *done;
    if (reply.isValid()) identifiers_.insert(reply.value(), identifier);
    done->deleteLater();
  });
}

void DesktopNotifications::onActivationToken(uint desktopId, const QString& token) {
  if (identifiers_.contains(desktopId)) activationTokens_.insert(desktopId, token);
}

void DesktopNotifications::onActionInvoked(uint desktopId, const QString&) {
  const auto found = identifiers_.constFind(desktopId);
  if (found == identifiers_.cend()) return;
  const qint64 identifier = *found;
  identifiers_.remove(desktopId);
  bringWindowForward(activationTokens_.take(desktopId));
  UIApplication::sharedApplication().tapLocalNotification(identifier);
}

void DesktopNotifications::onClosed(uint desktopId, uint) {
  identifiers_.remove(desktopId);
  activationTokens_.remove(desktopId);
}

void DesktopNotifications::bringWindowForward(const QString& activationToken) {
  // Qt's Wayland plugin hands this token to the compositor at the next activation request.
  if (!activationToken.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
  // A shown window is only raised: showing it again would unmap it for a frame.
  if (window_.visibility() == QWindow::Minimized || !window_.isVisible()) window_.showNormal();
  window_.raise();
  // An X11 window manager keeps a program's own request from taking the focus from a window the user worked in
  // since; the click was the user's, so the window asks as the task bar does.
  if (!X11WindowActivation::activate(window_)) window_.requestActivate();
}

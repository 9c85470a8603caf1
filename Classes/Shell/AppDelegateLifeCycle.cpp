// Life cycle: what the system tells or asks the running application outside of pushes and messaging. It becomes
// active or resigns, may refuse other applications' keyboards, offers the quick actions of its icon and opens the
// URLs other applications hand it.
#include "AppDelegate.h"

#include "rootViewController.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/SystemLog.h"
#include "Foundation/URLCoding.h"
#include "Kits/ShareLoginKit.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UITabBarController.h"

#include <QRegularExpression>

namespace {

struct QuickAction {
  QString type;
  QString title;
  QString icon;
  qint64 tab;
};

const QuickAction kQuickActions[] = {
    {QStringLiteral("item1"), QStringLiteral("精选"), QStringLiteral("select_gray"), 0},
    {QStringLiteral("item2"), QStringLiteral("话题"), QStringLiteral("topic_gray"), 1},
    {QStringLiteral("item3"), QStringLiteral("Vorla+"), QStringLiteral("vorlaAdd_gray"), 2},
};

// The host as the opener wrote it, percent escapes and all (QUrl would turn a non-ASCII host into punycode).
QString rawHost(const QUrl& url) {
  QString text = QString::fromLatin1(url.toEncoded());
  const qsizetype start = text.indexOf(QStringLiteral("://"));
  if (start < 0) return {};
  text = text.mid(start + 3);
  const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[/?#]")));
  if (end >= 0) text.truncate(end);
  if (const qsizetype at = text.lastIndexOf(u'@'); at >= 0) text = text.mid(at + 1);
  if (const qsizetype colon = text.lastIndexOf(u':'); colon >= 0) text.truncate(colon);
  return text;
}

}  // namespace

void AppDelegate::applicationWillResignActive(UIApplication&) {}

void AppDelegate::applicationDidBecomeActive(UIApplication&) {
  // Screens laid out around the in-call status bar measure again.
  auto& center = NotificationCenter::defaultCenter();
  center.postNotificationName(UIApplicationWillChangeStatusBarFrameNotification);
  center.postNotificationName(UIApplicationDidChangeStatusBarFrameNotification);
  ShareLoginKit::applicationDidBecomeActive();
}

bool AppDelegate::shouldAllowExtensionPointIdentifier(UIApplication&, const QString&) {
  // Keyboards of other applications are refused everywhere.
  return false;
}

void AppDelegate::touch3D(UIApplication& application) {
  std::vector<UIApplicationShortcutItem> items;
  for (const auto& action : kQuickActions) {
    items.emplace_back(action.type, action.title, QString(), action.icon, QVariantMap());
  }
  application.setShortcutItems(items);
}

void AppDelegate::performActionForShortcutItem(UIApplication&, const UIApplicationShortcutItem& shortcutItem,
                                               const std::function<void(bool)>&) {
  for (const auto& action : kQuickActions) {
    if (shortcutItem.type() != action.type) continue;
    if (rootVC_ && rootVC_->rootTabBarController()) rootVC_->rootTabBarController()->setSelectedIndex(action.tab);
    return;
  }
}

// Opened URLs

bool AppDelegate::openURL(UIApplication&, const QUrl& url, const QString&, const QVariant&) {
  return ShareLoginKit::handleOpenURL(url);
}

bool AppDelegate::handleOpenURL(UIApplication&, const QUrl& url) {
  // Callback URLs of the login platforms carry codes and tokens in their query: those stay out of the log.
  NSLog(url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString());
  if (url.scheme().compare(QStringLiteral("Vorla"), Qt::CaseInsensitive) != 0) return ShareLoginKit::handleOpenURL(url);
  // A host given in Unicode arrives in its ASCII form: it is shown as written.
  const QString host =
      QUrl::fromAce(URLCoding::stringByReplacingPercentEscapes(rawHost(url)).toUtf8(), QUrl::IgnoreIDNWhitelist);
  auto alert =
      std::make_shared<UIAlertView>(QStringLiteral("新消息"), host, sharedSelf(this), QStringLiteral("知道了"));
  alert->show();
  return true;
}

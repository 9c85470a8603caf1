#pragma once
// The community-service kit: set up at launch with the community app key, it is the client of the community
// service (HTTP/JSON routes under the setting "communityServiceURL", by default "<serverRoot>/community"). The
// requests and operations are CommunityListRequest and CommunityActions; the session is CommunitySession. The
// community screens and the login and push glue are the application's: the kit reaches them through hooks the
// application registers (the feeds screen's factory, the glue's app-key and alias calls).

#include "Foundation/NSError.h"
#include "Foundation/TestResetKey.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class UIViewController;

class CommunityKit {
public:
  using FeedsFactory = std::function<std::shared_ptr<UIViewController>()>;
  using ModalFeedsFactory = std::function<std::shared_ptr<UIViewController>(std::shared_ptr<UIViewController>)>;
  using AppKeyHook = std::function<void(const QString& appKey)>;
  using AliasResponse = std::function<void(const NSError& error)>;
  using AliasHook = std::function<void(const QString& alias, const QString& type, AliasResponse response)>;

  // Names the application and the kit share.
  static inline const QString userLogoutSucceedNotification = QStringLiteral("kUserLogoutSucceedNotification");
  static inline const QString aliasFailedDefaultsKey = QStringLiteral("TaviMessageAddAliasFail");
  static inline const QString aliasType = QStringLiteral("TV_COMMUNITY");

  CommunityKit() = delete;

  // Keeps the key in the session, restores the archived session and hands the key to the login and message glue;
  // while the user default "TaviMessageAddAliasFail" is set and a community user is logged in, binds that user's
  // alias again (removing the default on success).
  static void setAppKey(const QString& appKey);
  static QString appKey();

  // The service's base URL; empty without a configured server.
  static QUrl serviceBaseURL();

  // The kit's logger: texts go to the system log while logging is enabled.
  static void setLogEnabled(bool enabled);
  static bool logEnabled();
  static void log(const QString& text);

  static void setLoginManagerAppKeyHook(AppKeyHook hook);
  static void setMessageManagerAppKeyHook(AppKeyHook hook);
  static void setAddAliasHook(AliasHook hook);
  static void setRemoveAliasHook(AliasHook hook);
  // Binds the uid under "TV_COMMUNITY"; a failure sets "TaviMessageAddAliasFail", a success removes it.
  static void bindPushAlias(const QString& uid);
  static void unbindPushAlias(const QString& uid);

  // The feeds entry point: a new tab-root screen, made by the application's factory (null without one); the modal
  // variant wraps one in the community navigation controller.
  static void setFeedsViewControllerFactory(FeedsFactory factory);
  static void setModalFeedsViewControllerFactory(ModalFeedsFactory factory);
  static std::shared_ptr<UIViewController> feedsViewController();
  static std::shared_ptr<UIViewController> modalFeedsViewController();

  // Forgets the set-up, the hooks, the identity map and the session in memory (between test cases).
  static void reset(TestResetKey);
};

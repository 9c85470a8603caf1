#pragma once
// The community-service kit: set up at launch with the community app key, it logs the application's user into
// the community (CommunitySession) and updates that user, answering from CommunityBackend once, on the main run
// loop. The community screens and the login and push glue are the application's: the kit reaches them through
// hooks the application registers (the home feed screen's factory, the glue's app-key and alias calls).

#include "Foundation/NSError.h"
#include "Foundation/TestResetKey.h"
#include "Kits/CommunityAccount.h"
#include "Kits/CommunityComment.h"
#include "Kits/CommunityFeed.h"
#include "Kits/CommunityUser.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class UIViewController;

inline const QString CommunityKitErrorDomain = QStringLiteral("CommunityKitErrorDomain");

enum class CommunityKitError : int {
  InvalidAccount = 20001,
  NotLoggedIn = 20002,
  NoSuchFeed = 20003,
  EmptyComment = 20004,
  RequestPending = 121212,  // the same like repeated before its answer
};

class CommunityKit {
public:
  using LoginCompletion = std::function<void(const QList<CommunityUser>& users, const NSError& error)>;
  using UpdateCompletion = std::function<void(const NSError& error)>;
  using FeedsCompletion = std::function<void(const QList<CommunityFeed>& feeds, const NSError& error)>;
  using CommentCompletion = std::function<void(const CommunityComment& comment, const NSError& error)>;
  using FeedsFactory = std::function<std::shared_ptr<UIViewController>()>;
  using AppKeyHook = std::function<void(const QString& appKey)>;
  using AliasHook = std::function<void(const QString& uid, const QString& type)>;

  // Names the application and the kit share.
  static inline const QString userLogoutSucceedNotification = QStringLiteral("kUserLogoutSucceedNotification");
  static inline const QString aliasFailedDefaultsKey = QStringLiteral("TaviMessageAddAliasFail");
  static inline const QString aliasType = QStringLiteral("TV_COMMUNITY");

  CommunityKit() = delete;

  // Keeps the key and hands it to the login and message glue; while the user default "TaviMessageAddAliasFail"
  // is set and a community user is logged in, binds that user's alias again.
  static void setAppKey(const QString& appKey);
  static QString appKey();
  static void setLogEnabled(bool enabled);
  static bool logEnabled();

  static void setLoginManagerAppKeyHook(AppKeyHook hook);
  static void setMessageManagerAppKeyHook(AppKeyHook hook);
  static void setAddAliasHook(AliasHook hook);
  static void setRemoveAliasHook(AliasHook hook);
  static void unbindPushAlias(const QString& uid);

  // The feeds entry point: a new home feed screen, made by the application's factory (null without one).
  static void setFeedsViewControllerFactory(FeedsFactory factory);
  static std::shared_ptr<UIViewController> feedsViewController();

  // Success answers one user, the logged-in one, and fills the session.
  static void loginWithAccount(const CommunityAccount& account, LoginCompletion completion);
  // Updates the session user's name, gender, portrait and custom text.
  static void updateUser(const CommunityUser& user, UpdateCompletion completion);

  // The posts of the service, newest first.
  static void fetchFeeds(FeedsCompletion completion);
  // Likes or unlikes a post as the session user; a success stores the liked flag and the count.
  static void likeFeed(const QString& feedId, bool like, UpdateCompletion completion);
  // An empty text is refused without asking the service.
  static void commentFeed(const QString& feedId, const QString& text, const QString& replyUid,
                          CommentCompletion completion);

  // Forgets the set-up, the hooks and the session (between test cases).
  static void reset(TestResetKey);

private:
  static void deliver(std::function<void()> task);
  static NSError actionRefusal(const QString& feedId);
};

#pragma once
// The community login glue, one per process: it owns the login handler (made by the maker the community users'
// screens register before the kit's set-up; without one every login request does nothing), the community app key
// and the completion of the login in progress. It logs an account into the kit, sends the user to the profile
// settings when the service refuses the name (10010, 10012, 10013, 10016: the completion then runs twice, first
// with the error, then with the user once a good name logged in), and saves a successful login with
// "kUserLoginSucceedNotification" and the user's push alias. Main thread only.

#include "TaviLoginDelegate.h"

#include "Foundation/TestResetKey.h"
#include "Kits/CommunityAccount.h"
#include "Kits/CommunityUser.h"

#include <optional>

class TaviLoginManager {
public:
  using HandlerMaker = std::function<std::shared_ptr<TaviLoginDelegate>()>;

  static inline const QString kUserLoginSucceedNotification = QStringLiteral("kUserLoginSucceedNotification");
  static inline const QString kLoginErrorDomain = QStringLiteral("loginError");
  static constexpr qint64 kNameLengthError = 10010;
  static constexpr qint64 kSensitiveNameError = 10012;
  static constexpr qint64 kNameTakenError = 10013;
  static constexpr qint64 kIllegalNameError = 10016;

  static TaviLoginManager& shareInstance();
  // Registered before the first use of the manager, which makes the handler with it.
  static void setLoginHandlerMaker(HandlerMaker maker);

  static void setAppKey(const QString& appKey);
  static void performLogin(UIViewController& controller, TaviLoginCompletion completion);
  static std::shared_ptr<TaviLoginDelegate> getLoginHandler();
  static bool isLogin();
  static void setLoginHandler(std::shared_ptr<TaviLoginDelegate> handler);
  static bool handleOpenURL(const QUrl& url);
  // Whether the text is not wholly ASCII letters, digits, "_" and CJK ideographs (the empty text included).
  static bool isIncludeSpecialCharact(const QString& text);
  // Closes the login screen, then calls the login's completion; at once when the screen is not presented or is
  // already being dismissed.
  static void finishDismissViewController(UIViewController& loginScreen, const std::any& data, const NSError& error);
  static void saveData(const std::any& data, const NSError& error, TaviLoginCompletion completion);
  // Without an account the completion hears an error of the domain "loginError".
  static void finishLoginWithAccount(const std::optional<CommunityAccount>& account, TaviLoginCompletion completion);
  static void userLogout();

  // The first user of a login's data; null when there is none.
  static CommunityUserRef firstUser(const std::any& data);

  QString appKey() const { return appKey_; }
  TaviLoginCompletion loginCompletion() const { return loginCompletion_; }

  // Forgets the manager and the maker (between test cases).
  static void reset(TestResetKey);

private:
  TaviLoginManager();
  static bool isNameError(const NSError& error);
  // Binds the user's "TV_COMMUNITY" alias; a failure sets "TaviMessageAddAliasFail" for the kit's next set-up.
  static void bindAliasRememberingFailure(const QString& uid);
  static void openProfileForNameError(const CommunityAccount& account, const NSError& error,
                                      const TaviLoginCompletion& completion);

  std::shared_ptr<TaviLoginDelegate> loginHandler_;
  QString appKey_;
  TaviLoginCompletion loginCompletion_;
};

#pragma once
// The share-and-login kit's stand-in for WeChat, QQ, Sina Weibo and the vendor service, scripted by tests and the
// demo. Without a script a login or a share answers NetworkError: nothing outside is reachable. WeChat and QQ
// count as installed when set here, else by the settings "weChatInstalled" and "qqInstalled" (default no); a
// share to WeChat or QQ/Qzone without the app answers NotInstalled whatever is scripted.

#include "Foundation/TestResetKey.h"
#include "Kits/ShareLoginResponseCode.h"
#include "Kits/SocialAccount.h"

#include <QString>
#include <QVariantMap>
#include <optional>

class ShareLoginBackend {
public:
  ShareLoginBackend() = delete;

  static void setWeChatInstalled(bool installed);
  static bool isWeChatInstalled();
  static void setQQInstalled(bool installed);
  static bool isQQInstalled();

  // The answer to every login with that platform name until changed; the account only matters for Success.
  static void setLoginOutcome(const QString& platformName, ShareLoginResponseCode code,
                              const SocialAccount& account = {});
  static std::pair<ShareLoginResponseCode, SocialAccount> loginOutcome(const QString& platformName);
  // A platform's user information ("screen_name", "profile_image_url", "gender" as the platform gives it); by
  // default the name and icon of the scripted login account, nothing without a scripted successful login.
  static void setUserInfo(const QString& platformName, const QVariantMap& info);
  static QVariantMap userInfo(const QString& platformName);
  static void setShareOutcome(const QString& platformName, ShareLoginResponseCode code);
  static ShareLoginResponseCode shareOutcome(const QString& platformName);
  // What the user picks on the icon sheet when the application has no sheet presenter; empty: nothing.
  static void setSheetSelection(const QString& platformName);
  static QString sheetSelection();

  // Seconds before an answer arrives on the main run loop (0: the next turn).
  static void setResponseDelay(double seconds);
  static double responseDelay();

  static void reset(TestResetKey);
};

#pragma once
// A WeChat, QQ or Sina Weibo login through the share-and-login kit: sets up the kit's WeChat and QQ handlers,
// starts the kit's login for the platform and offers the kit's icon sheet. The account arrives later; the
// application delegate's automatic login continues with it at the content server.

#include "Kits/SocialAccount.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class UIViewController;

class VLUserThirdPartLoginData {
public:
  using AccountHandler = std::function<void(const SocialAccount& account)>;

  VLUserThirdPartLoginData() = delete;

  // type: 1 QQ, 2 WeChat, 3 Sina Weibo; other types start no login. `onAccount` runs once with the account when
  // the kit reports success. Returns the account taken so far, which is none: the answer comes later.
  static std::optional<SocialAccount> loginWithType(int type, const std::shared_ptr<UIViewController>& vc,
                                                    AccountHandler onAccount = {});

  // What the content server's account login takes for a type: the platform word ("qq", "wechat", "sina") and
  // the account's id there (the user id for Sina Weibo, the open id for the others); nothing for other types.
  struct ServerAccount {
    QString platform;
    QString openId;
  };
  static std::optional<ServerAccount> serverAccount(int type, const SocialAccount& account);

  // The kit's platform name for a type ("qq", "wxsession", "sina"), empty for any other type.
  static QString platformNameForType(int type);
  // The WeChat and QQ handlers with the app ids, secrets and the share URL (server root + the share page).
  static void setUpPlatformHandlers();
  static QString shareURL();
};

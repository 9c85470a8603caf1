/*
 * Runs a social login through ShareLoginKit and translates the numeric login type into the two
 * vocabularies involved. loginWithType() maps the type to the kit's platform name, sets up the
 * handlers, starts the login and then presents the icon sheet. The account is delivered later
 * through the callback, and serverAccount() turns it into what the content server takes.
 */
#include "VLUserThirdPartLoginData.h"

#include "VLServerBase.h"

#include "Foundation/SystemLog.h"
#include "Kits/KitKeys.h"
#include "Kits/ShareLoginKit.h"

std::optional<VLUserThirdPartLoginData::ServerAccount> VLUserThirdPartLoginData::serverAccount(
    int type, const SocialAccount& account) {
  switch (type) {
    case 3: return ServerAccount{QStringLiteral("sina"), account.usid};
    // The server's word differs from the kit's for this type: 2 is "wechat" here but "wxsession"
    // in platformNameForType(), so the two results cannot be swapped.
    case 2: return ServerAccount{QStringLiteral("wechat"), account.openId};
    case 1: return ServerAccount{QStringLiteral("qq"), account.openId};
    default: return std::nullopt;
  }
}

QString VLUserThirdPartLoginData::platformNameForType(int type) {
  switch (type) {
    case 1: return QStringLiteral("qq");
    case 2: return QStringLiteral("wxsession");
    case 3: return QStringLiteral("sina");
    default: return {};
  }
}

QString VLUserThirdPartLoginData::shareURL() { return VLServerBase::shortBase() + QStringLiteral("/share/shareApp"); }

void VLUserThirdPartLoginData::setUpPlatformHandlers() {
  ShareLoginKit::setWXAppId(KitKeys::weChatAppId(), KitKeys::weChatAppSecret(), shareURL());
  ShareLoginKit::setQQWithAppId(KitKeys::qqAppId(), KitKeys::qqAppKey(), shareURL());
}

std::optional<SocialAccount> VLUserThirdPartLoginData::loginWithType(int type,
                                                                     const std::shared_ptr<UIViewController>& vc,
                                                                     AccountHandler onAccount) {
  const QString platformName = platformNameForType(type);
  setUpPlatformHandlers();
  ShareLoginKit::setShareTheme(0);
  if (!platformName.isEmpty()) {
    // The name and the handler are captured by value because the response can arrive after this
    // call has returned.
    ShareLoginKit::login(platformName, vc, [platformName, onAccount](const ShareLoginResponse& response) {
      if (!response.succeeded()) return;
      const auto account = ShareLoginKit::accountForPlatform(platformName);
      if (!account) return;
      // The access token is a secret: it stays out of the log.
      NSLog(QStringLiteral("username is %1, uid is %2, token is %3 url is %4")
                .arg(account->userName, account->usid, QStringLiteral("(hidden)"), account->iconURL));
      // `onAccount` is empty by default, and calling an empty std::function throws.
      if (onAccount) onAccount(*account);
    });
  }
  // Outside the platform check, so the sheet is presented for an unknown type too, where no login
  // was started.
  ShareLoginKit::presentSnsIconSheet(KitKeys::vendorAppKey(), ShareContent{}, {}, {});
  return std::nullopt;
}

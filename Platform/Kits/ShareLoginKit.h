#pragma once
// The social share-and-login kit: WeChat, QQ and Sina Weibo login and sharing for the application. It takes the
// vendor app key and each platform's ids and secrets (never logged), answers URLs opened by those apps, logs a
// user in with a platform account, posts straight to a platform and offers the icon sheet of platforms. Outcomes
// come from ShareLoginBackend and arrive once, on the main run loop. A successful login keeps the account: its
// access token in the keychain, the other fields in Library/ShareLoginKit/accounts.json.
//
// Platform names: "sina", "wxsession" (WeChat chat), "wxtimeline" (WeChat moments), "qq", "qzone".

#include "Foundation/TestResetKey.h"
#include "Kits/ShareContent.h"
#include "Kits/ShareLoginResponse.h"
#include "Kits/SocialAccount.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <QColor>
#include <memory>
#include <optional>

class UIViewController;

class ShareLoginKit {
public:
  using Completion = std::function<void(const ShareLoginResponse& response)>;
  // Shows the icon sheet; the application calls `choose` with the picked platform name (empty: cancelled).
  using SheetPresenter =
      std::function<void(const QStringList& platformNames, std::function<void(const QString& platformName)> choose)>;

  ShareLoginKit() = delete;

  static void setAppKey(const QString& appKey);
  static QString appKey();
  static void setWXAppId(const QString& appId, const QString& appSecret, const QString& url);
  static QString weChatAppId();
  static void setQQWithAppId(const QString& appId, const QString& appKey, const QString& url);
  static QString qqAppId();
  static void openNewSinaSSOWithRedirectURL(const QString& redirectURL);
  static QString sinaRedirectURL();
  // The link a WeChat or QQ share opens when its content names none.
  static QString shareURL();
  static void setShareTheme(int theme);
  // Colours of the kit's own share grid: its background and its title text.
  struct GridAppearance {
    QColor background;
    QColor titleText;
  };
  static void setShareGridAppearance(const QColor& background, const QColor& titleText);
  static std::optional<GridAppearance> shareGridAppearance();
  // The kit's own finish toast: unless hidden (it shows by default), a share the service refuses (any answer but
  // Success or Cancel) says "分享失败" over the key window when its answer arrives, at the position the code names.
  static constexpr int kFinishToastTop = 1000000;
  static constexpr int kFinishToastBottom = 1000001;
  static constexpr int kFinishToastCenter = 1000002;
  static inline const QString kShareFailedText = QStringLiteral("分享失败");
  static void setFinishToast(bool hidden, int position);
  static void hideNotInstallPlatforms(const QStringList& platformNames);

  // The platforms' callback schemes ("wx<WeChat app id>", "tencent<QQ app id>", "QQ<QQ app id in hex>",
  // "wb<Sina app key>"): true when the URL is one of them.
  static bool handleOpenURL(const QUrl& url);
  static QList<QUrl> handledURLs();
  static void applicationDidBecomeActive();

  static bool isWeChatInstalled();
  static bool isQQInstalled();
  static bool isKnownPlatform(const QString& platformName);

  // Login with "wxsession", "qq" or "sina"; the presenter may be null (the kit then shows nothing of its own).
  static void login(const QString& platformName, const std::shared_ptr<UIViewController>& presenter,
                    Completion completion);
  // The logged-in user's information on the platform: Success with "screen_name", "profile_image_url" and
  // "gender" (each when the platform gives it) in `data`; without a stored account of the platform, UnknownPlatform.
  static void getUserInfo(const QString& platformName, Completion completion);
  // Accepts "wechat" for "wxsession".
  static std::optional<SocialAccount> accountForPlatform(const QString& platformName);
  static bool isTokenValid(const QString& platformName);
  static void removeAccount(const QString& platformName);

  // One answer for all named platforms: Success with each platform's name as a key of `data` when every post
  // succeeded, else the first failure's code.
  static void postShare(const QStringList& platformNames, const ShareContent& content,
                        const std::shared_ptr<UIViewController>& presenter, Completion completion);

  // The platforms the sheet offers: those named (all five when none), less hidden ones whose app is missing. The
  // picked platform gets `content`; its answer goes to `completion`.
  static QStringList presentSnsIconSheet(const QString& appKey, const ShareContent& content,
                                         const QStringList& platformNames, Completion completion);
  static void setSheetPresenter(SheetPresenter presenter);
  static QStringList lastSheetPlatforms();

  // Sina Weibo's own edit-and-send page. When it closes, `finished` (if any) gets the post's outcome, as a share
  // to "sina" of that text and image would.
  static void presentSinaEditor(const QString& text, const QByteArray& image,
                                const std::shared_ptr<UIViewController>& presenter, Completion finished = {});
  static QStringList sinaEditorTexts();
  // The Weibo accounts the Sina Weibo edit page offers to follow, by platform name ("sina" -> account name).
  static void setFollowWeiboUids(const QVariantMap& accounts);
  static QVariantMap followWeiboUids();

  // Forgets the set-up, the sheet and the recorded URLs (between test cases); stored accounts stay.
  static void reset(TestResetKey);

private:
  static QString canonicalPlatform(const QString& platformName);
  static bool appMissingFor(const QString& platformName);
  static ShareLoginResponse shareResponse(const QStringList& platformNames, const ShareContent& content);
  static void deliver(Completion completion, const ShareLoginResponse& response);
  // A share's answer: the finish toast, then the caller's completion (if any).
  static void deliverShare(Completion completion, const ShareLoginResponse& response);
  static void showFinishToast(const ShareLoginResponse& response);
  static void storeAccount(const SocialAccount& account);
  static QString accountsFilePath();
};

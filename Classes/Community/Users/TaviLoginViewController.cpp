/*
 * Signs a user in to the community through a social platform. A tapped button's tag becomes a
 * platform name, which drives the chain onClickLogin, loggedIn, userInfoArrived: platform login,
 * profile request, then the community login with an account built from both. A refused platform
 * login and the community login's outcome both end in finishDismissViewController. The callbacks
 * hold the screen weakly, so the chain stops quietly once it is gone.
 */
#include "TaviLoginViewController.h"

#include "Community/Feeds/TaviAddition.h"
#include "Community/Feeds/TaviBarButtonItem.h"
#include "Community/Feeds/TaviBundleImage.h"
#include "Community/Feeds/TaviCommunityText.h"
#include "Community/Feeds/TaviLoginManager.h"
#include "Community/Feeds/TaviShowToast.h"
#include "Foundation/WeakSelf.h"
#include "Kits/ShareLoginKit.h"
#include "Other/VLPalette.h"
#include "UIKit/UINavigationItem.h"

namespace {

constexpr double kLoginButtonSide = 60;
constexpr double kLoginButtonsTop = 140;
constexpr double kLoginCloseWidth = 120;
constexpr double kLoginCloseHeight = 36;

// Platforms give the gender as "m"/"f", "男"/"女" or 1/0.
int genderOf(const QVariant& value) {
  const QString text = value.toString();
  // The whole chain of comparisons is the condition, so any other text, an empty one included,
  // gives 0.
  return text == QLatin1String("m") || text == QStringLiteral("男") || text == QLatin1String("1") ? 1 : 0;
}

}  // namespace

QString TaviLoginViewController::platformNameForTag(int tag) {
  switch (tag) {
    case kSinaTag: return QStringLiteral("sina");
    case kQQTag: return QStringLiteral("qq");
    case kWeChatTag: return QStringLiteral("wxsession");
    // The empty name makes onClickLogin show the unsupported-platform toast.
    default: return {};
  }
}

int TaviLoginViewController::platformTypeForName(const QString& platformName) {
  if (platformName == QLatin1String("qq")) return 1;
  if (platformName == QLatin1String("wxsession")) return 2;
  // Both "sina" and a name not listed here give 0.
  return 0;
}

void TaviLoginViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  view()->setBackgroundColor(Qt::white);
  // Comes before the image changes below, since buildButtons gives the three platform buttons
  // their default pictures and would overwrite them.
  buildButtons();
  sinaLoginButton_->setTag(kSinaTag);
  qqLoginButton_->setTag(kQQTag);
  wechatLoginButton_->setTag(kWeChatTag);
  if (ShareLoginKit::isKnownPlatform(QStringLiteral("qq")))
    qqLoginButton_->setImage(taviBundleImage(QStringLiteral("tencentx")), UIControlState::Normal);
  if (ShareLoginKit::isKnownPlatform(QStringLiteral("wxsession")))
    wechatLoginButton_->setImage(taviBundleImage(QStringLiteral("wechatx")), UIControlState::Normal);
  for (const auto& button : {sinaLoginButton_, qqLoginButton_, wechatLoginButton_}) {
    // One handler serves the three buttons and tells them apart by tag. The cast holds because the
    // senders here are UIButtons.
    button->addTarget([weak = weakSelf(this)](UIControl& sender) {
      if (auto self = weak.lock()) self->onClickLogin(static_cast<UIButton&>(sender));
    }, UIControlEvents::TouchUpInside);
  }
  const auto close = [weak = weakSelf(this)] {
    if (auto self = weak.lock()) self->onClickClose();
  };
  closeButton_->addTarget([close](UIControl&) { close(); }, UIControlEvents::TouchUpInside);
  navigationItem()->setLeftBarButtonItem(TaviBarButtonItem::initWithNormalImageName(QStringLiteral("Backx"), close));
  setTitleViewWithTitle(*this, taviCommunityText(QStringLiteral("Login_Title"), QStringLiteral("登录")));
}

void TaviLoginViewController::buildButtons() {
  const double width = view()->bounds().width();
  // Four equal gaps around three buttons: a width of 320 leaves 140, so gaps of 35 and buttons at
  // 35, 130 and 225.
  const double gap = (width - 3 * kLoginButtonSide) / 4;
  const QList<std::pair<std::shared_ptr<UIButton>, QString>> buttons{
      {sinaLoginButton_, QStringLiteral("tv_login_sina")},
      {qqLoginButton_, QStringLiteral("tv_login_qq")},
      {wechatLoginButton_, QStringLiteral("tv_login_wechat")}};
  for (qsizetype i = 0; i < buttons.size(); ++i) {
    const auto& [button, image] = buttons.at(i);
    button->setFrame({gap + i * (kLoginButtonSide + gap), kLoginButtonsTop, kLoginButtonSide, kLoginButtonSide});
    button->setImage(taviBundleImage(image), UIControlState::Normal);
    view()->addSubview(button);
  }
  // Centred, 60 below the platform buttons: at a width of 320 its origin is (100, 260).
  closeButton_->setFrame({width / 2 - kLoginCloseWidth / 2, kLoginButtonsTop + kLoginButtonSide + 60, kLoginCloseWidth, kLoginCloseHeight});
  closeButton_->setTitle(QStringLiteral("暂不登录"), UIControlState::Normal);
  closeButton_->setTitleColor(VLPalette::kSystemGrey, UIControlState::Normal);
  view()->addSubview(closeButton_);
}

void TaviLoginViewController::onClickClose() { dismissViewControllerAnimated(true); }

void TaviLoginViewController::onClickLogin(UIButton& sender) {
  const QString platform = platformNameForTag(int(sender.tag()));
  // Both early exits show a toast and leave the screen open, so another platform can be tried.
  if (platform.isEmpty() || !ShareLoginKit::isKnownPlatform(platform)) {
    TaviShowToast::notSupportPlatform();
    return;
  }
  // Only WeChat is checked for an installed app; the other platforms go straight to the login.
  if (platform == QLatin1String("wxsession") && !ShareLoginKit::isWeChatInstalled()) {
    TaviShowToast::showNotInstall();
    return;
  }
  ShareLoginKit::login(platform, sharedSelf(this), [weak = weakSelf(this), platform](const ShareLoginResponse& reply) {
    const auto self = weak.lock();
    if (!self) return;
    if (reply.succeeded()) {
      self->loggedIn(platform);
      return;
    }
    // A failed platform login skips the profile and community steps and hands over no data, just
    // the platform's response code as an error.
    TaviLoginManager::finishDismissViewController(
        *self, std::any(), NSError(TaviLoginManager::kLoginErrorDomain, static_cast<int>(reply.responseCode)));
  });
}

void TaviLoginViewController::loggedIn(const QString& platformName) {
  // The platform name travels along because the profile reply is turned into an account by
  // platform, and the reply alone is not asked for it.
  ShareLoginKit::getUserInfo(platformName, [weak = weakSelf(this), platformName](const ShareLoginResponse& reply) {
    if (auto self = weak.lock()) self->userInfoArrived(platformName, reply.data);
  });
}

void TaviLoginViewController::userInfoArrived(const QString& platformName, const QVariantMap& info) {
  CommunityAccount account;
  // The id and token come from the share kit's stored account, not from the profile reply; without
  // such an account both keep their defaults.
  if (const auto social = ShareLoginKit::accountForPlatform(platformName)) {
    account.usid = social->usid;
    account.token = social->accessToken;
  }
  account.platformType = platformTypeForName(platformName);
  // Each profile key is tested first, so an absent one leaves the account's default in place
  // instead of storing an empty value.
  if (info.contains(QStringLiteral("screen_name"))) {
    account.name = info.value(QStringLiteral("screen_name")).toString();
    account.customText = account.name;
  }
  if (info.contains(QStringLiteral("profile_image_url")))
    account.iconURL = info.value(QStringLiteral("profile_image_url")).toString();
  if (info.contains(QStringLiteral("gender"))) account.gender = genderOf(info.value(QStringLiteral("gender")));
  // The screen is finished from this callback, after the community login has answered, with its
  // data and error passed on unchanged.
  TaviLoginManager::finishLoginWithAccount(account, [weak = weakSelf(this)](const std::any& data, const NSError& error) {
    if (auto self = weak.lock()) TaviLoginManager::finishDismissViewController(*self, data, error);
  });
}

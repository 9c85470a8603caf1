/*
 * Carries a share from a platform button's tag to the share kit and brings the outcome back. The
 * tag is turned into the kit's platform name, the kit is configured for the link, and then Sina
 * gets an editor page while the other platforms get a direct post. Only the direct post has a
 * callback; on success it informs the sheet's block and then records an analytics event.
 */
#include "VLShareData.h"

#include "Foundation/SystemLog.h"
#include "Kits/AnalyticsKit.h"
#include "Kits/KitKeys.h"
#include "Kits/ShareLoginKit.h"
#include "UIKit/UIImage.h"
#include "VLShareView.h"

#include <array>
#include <utility>

namespace {

// Share type 10 + i is platform i.
constexpr std::array<const char*, 5> kPlatformNames{"sina", "wxsession", "wxtimeline", "qq", "qzone"};

// In the order a success response's platform is matched.
constexpr std::array<std::pair<const char*, const char*>, 5> kSuccessEvents{{
    {"qq", "qqFriend"},
    {"qzone", "qqZone"},
    {"wxsession", "weChatFriend"},
    {"wxtimeline", "weChatCircle"},
    {"sina", "sinaWeiBo"},
}};

}  // namespace

QString VLShareData::platformName(qint64 type) {
  // Type 12 gives index 2, "wxtimeline"; types 9 and 15 give -1 and 5, which are out of range and
  // yield an empty name.
  const qint64 index = type - 10;
  if (index < 0 || index >= qint64(kPlatformNames.size())) return {};
  return QString::fromLatin1(kPlatformNames[size_t(index)]);
}

QString VLShareData::analyticsEvent(const QString& platformName) {
  for (const auto& [name, event] : kSuccessEvents) {
    // The comparison is exact, including case.
    if (platformName == QLatin1String(name)) return QString::fromLatin1(event);
  }
  return {};
}

QString VLShareData::sinaText(const QString& title, const QString& url) {
  return QStringLiteral("[%1]详情请见:%2").arg(title, url);
}

void VLShareData::setUpKit(const QString& url) {
  ShareLoginKit::setShareTheme(0);
  ShareLoginKit::setWXAppId(KitKeys::weChatAppId(), KitKeys::weChatAppSecret(), url);
  ShareLoginKit::setQQWithAppId(KitKeys::qqAppId(), KitKeys::qqAppKey(), url);
  ShareLoginKit::hideNotInstallPlatforms(
      {QStringLiteral("qq"), QStringLiteral("qzone"), QStringLiteral("wxsession"), QStringLiteral("wxtimeline")});
  ShareLoginKit::setFinishToast(false, kFinishToastPosition);
}

void VLShareData::sharewithType(qint64 type, const std::shared_ptr<UIViewController>& andVC, const QString& imageUrl,
                                const std::shared_ptr<UIImage>& image, const QString& content, const QString& title,
                                const QString& url) {
  const QString platform = platformName(type);
  if (platform.isEmpty()) {
    NSLog(QStringLiteral("share type %1 names no platform").arg(type));
    return;
  }
  // The link is part of the WeChat and QQ setup, so this has to run again for each share, before
  // anything is presented or posted.
  setUpKit(url);
  const QByteArray imageBytes = image ? UIImagePNGRepresentation(image) : QByteArray();

  if (type == VLShareView::kSinaTag) {
    // The edit page sends on its own; its outcome is not reported back.
    ShareLoginKit::presentSinaEditor(sinaText(title, url), imageBytes, andVC);
    ShareLoginKit::setFollowWeiboUids({{QStringLiteral("sina"), QStringLiteral("Vorla App")}});
    return;
  }

  ShareContent shareContent;
  shareContent.title = title;
  shareContent.text = content;
  shareContent.image = imageBytes;
  shareContent.imageURL = imageUrl;
  shareContent.url = url;
  ShareLoginKit::postShare({platform}, shareContent, andVC, [](const ShareLoginResponse& response) {
    if (!response.succeeded()) return;
    NSLog(QStringLiteral("得到分享到的平台名data:%1").arg(QStringList(response.data.keys()).join(QLatin1Char(','))));
    // The handler is not static, so a temporary object serves for this one call; the sheet it
    // reaches is the shared one.
    VLShareData().getSocialPlatformOfShareSuccess(response);
  });
}

void VLShareData::getSocialPlatformOfShareSuccess(const ShareLoginResponse& response) {
  shareView_ = VLShareView::shareInstance();
  if (auto success = shareView_->shareSuccess()) success(true);
  // firstKey needs a map that is not empty, hence the check. With several keys it is the smallest
  // in sort order, so "qq" would come before "wxsession".
  const QString name = response.data.isEmpty() ? QString() : response.data.firstKey();
  NSLog(QStringLiteral("share to sns name is %1").arg(name));
  const QString event = analyticsEvent(name);
  if (!event.isEmpty()) AnalyticsKit::event(event);
}

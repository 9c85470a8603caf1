#pragma once
// Shares through the share-and-login kit for the share sheet: Sina Weibo through the kit's edit-and-send page,
// WeChat friends, WeChat moments, QQ and Qzone by a direct post whose success reaches the sheet's success block
// and the analytics kit.

#include "Kits/ShareLoginKit.h"
#include "Kits/ShareLoginResponse.h"

#include <QString>
#include <memory>

class UIImage;
class UIViewController;
class VLShareView;

class VLShareData {
public:
  VLShareData() = default;
  VLShareData(const VLShareData&) = delete;
  VLShareData& operator=(const VLShareData&) = delete;

  // `type` is a platform button's tag, 10 to 14; any other does nothing.
  static void sharewithType(qint64 type, const std::shared_ptr<UIViewController>& andVC, const QString& imageUrl,
                            const std::shared_ptr<UIImage>& image, const QString& content, const QString& title,
                            const QString& url);
  void getSocialPlatformOfShareSuccess(const ShareLoginResponse& response);

  std::shared_ptr<VLShareView> shareView() const { return shareView_; }
  void setShareView(const std::shared_ptr<VLShareView>& view) { shareView_ = view; }

  // The kit's name of a share type; empty outside 10 to 14.
  static QString platformName(qint64 type);
  // The analytics event of a platform name in a success response; empty for names without one.
  static QString analyticsEvent(const QString& platformName);
  // The text a Sina Weibo share carries: "[title]详情请见:link".
  static QString sinaText(const QString& title, const QString& url);

  // The kit's own toast says when a share fails; it shows at the bottom.
  static constexpr int kFinishToastPosition = ShareLoginKit::kFinishToastBottom;

private:
  static void setUpKit(const QString& url);

  std::shared_ptr<VLShareView> shareView_;
};

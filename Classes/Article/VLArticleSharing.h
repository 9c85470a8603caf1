#pragma once
// The article page's in-page sharing: the WeChat Moments, Sina Weibo and QZone buttons of the block under the
// article, the "not installed" alert for QZone, and the transmit count the server keeps after a share that
// succeeded. Owned by its page and made after the page's view loads; answers that come back once the page has
// gone are dropped.

#include "Other/VLRequestSender.h"

#include <QString>
#include <memory>

class UIAlertView;
class VLInfoTableViewController;

class VLArticleSharing {
public:
  explicit VLArticleSharing(VLInfoTableViewController& page);

  std::shared_ptr<UIAlertView> alertView() const { return alertView_; }

  void WechatTimelineShare();
  void sinaShare();
  void qqZoneShare();
  // Tells the server the article was passed on; "分享成功" when it counted it.
  void shareSuccess();
  // Closes the alert when the page goes.
  void dismissAlert();

private:
  void postShareTo(const QString& platform, const QString& text, const QString& event);

  VLInfoTableViewController& page_;
  std::shared_ptr<UIAlertView> alertView_;
  VLRequestSender requests_;
};

/*
 * Shares the page's article through ShareLoginKit and reports a share that succeeded to the
 * server. The WeChat and QZone handlers give the kit their keys and then meet in postShareTo(),
 * while the Weibo handler opens the kit's editor with a text of its own. The kit answers later, in
 * a lambda that holds the page weakly and, on success, goes on through the page's shareSuccess().
 * The transmit request is a separate step, with its own answer and toast.
 */
#include "VLArticleSharing.h"

#include "VLInfoTableViewController.h"

#include "Foundation/SystemLog.h"
#include "Foundation/WeakSelf.h"
#include "Kits/AnalyticsKit.h"
#include "Kits/KitKeys.h"
#include "Kits/ShareLoginKit.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLServerBase.h"
#include "Other/VLShareData.h"
#include "Other/VLToast.h"
#include "Other/VLWebviewInfoModel.h"
#include "Other/VLWhetherLoginModel.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIApplication.h"
#include "Other/VLPalette.h"

VLArticleSharing::VLArticleSharing(VLInfoTableViewController& page)
    : page_(page),
      alertView_(std::make_shared<UIAlertView>(QStringLiteral("提示"), QStringLiteral("您未安装QZone客户端"),
                                               std::weak_ptr<UIAlertViewDelegate>(), QStringLiteral("确定"))),
      requests_(&page) {}

void VLArticleSharing::dismissAlert() {
  // Only an alert that is on screen is dismissed; it closes as if its cancel button had been
  // chosen, without animation.
  if (alertView_->isVisible()) alertView_->dismissWithClickedButtonIndex(alertView_->cancelButtonIndex(), false);
}

void VLArticleSharing::postShareTo(const QString& platform, const QString& text, const QString& event) {
  const auto article = page_.webviewInfoModel();
  // The calls up to the grid's appearance set up the kit as a whole, not this one share, so they
  // come before postShare().
  ShareLoginKit::hideNotInstallPlatforms({platform});
  ShareLoginKit::setShareTheme(0);
  ShareLoginKit::setFinishToast(false, VLShareData::kFinishToastPosition);
  ShareLoginKit::setShareGridAppearance(Qt::white, VLPalette::kSecondaryText);
  ShareContent content;
  content.title = article->textString;
  content.text = text;
  content.image = article->imageData;
  content.imageURL = article->imagestr;
  content.url = article->shareURL;
  ShareLoginKit::postShare({platform}, content, sharedSelf(&page_),
                           [weak = weakSelf(&page_), event](const ShareLoginResponse& response) {
                             auto page = weak.lock();
                             // A page that has gone and a share that did not succeed both end
                             // here, with no event, toast or report.
                             if (!page || !response.succeeded()) return;
                             NSLog(QStringLiteral("分享成功！"));
                             AnalyticsKit::event(event);
                             VLToast::show(page->view(), QStringLiteral("分享成功"));
                             page->shareSuccess();
                           });
}

void VLArticleSharing::WechatTimelineShare() {
  page_.navigationBarHidden();
  ShareLoginKit::setWXAppId(KitKeys::weChatAppId(), KitKeys::weChatAppSecret(), page_.webviewInfoModel()->shareURL);
  postShareTo(QStringLiteral("wxtimeline"), QString(), QStringLiteral("clickArticle_weChatCirle"));
}

void VLArticleSharing::qqZoneShare() {
  page_.navigationBarHidden();
  // Without QQ the alert takes the place of the share, and the kit is given no QZone keys.
  if (!ShareLoginKit::isQQInstalled()) {
    alertView_->show();
    return;
  }
  ShareLoginKit::setQQWithAppId(KitKeys::qqAppId(), KitKeys::qqAppKey(), page_.webviewInfoModel()->shareURL);
  postShareTo(QStringLiteral("qzone"), QStringLiteral("新鲜·新潮·心意—Vorla为你每日精选"),
              QStringLiteral("clickArticle_qqZone"));
}

void VLArticleSharing::sinaShare() {
  const auto article = page_.webviewInfoModel();
  UIApplication::sharedApplication().setStatusBarStyle(UIStatusBarStyle::Default);
  page_.navigationBarHidden();
  ShareLoginKit::setShareTheme(0);
  // Both values go into a single arg() call, which replaces the two places in one pass; with
  // chained calls a "%2" inside the title would be taken for the address's place.
  const QString text = QStringLiteral("[%1]详情请见:%2").arg(article->textString, article->shareURL);
  ShareLoginKit::presentSinaEditor(text, article->imageData, sharedSelf(&page_),
                                   [weak = weakSelf(&page_)](const ShareLoginResponse& response) {
                                     // Set before the checks, so that the style also returns to
                                     // default when the share fails or the page has gone.
                                     UIApplication::sharedApplication().setStatusBarStyle(UIStatusBarStyle::Default);
                                     auto page = weak.lock();
                                     if (!page || !response.succeeded()) return;
                                     AnalyticsKit::event(QStringLiteral("clickArticle_sinaWeiBo"));
                                     page->shareSuccess();
                                   });
  ShareLoginKit::setFollowWeiboUids({{QStringLiteral("sina"), QStringLiteral("VorlaApp")}});
}

void VLArticleSharing::shareSuccess() {
  // A reader who is not logged in is sent as -1: for page 12 the address then ends in
  // "/page/transmit/12/-1".
  const qint64 readerId = VLWhetherLoginModel::userWhetherLogin() ? VLLoginSingle::newinstance()->userID : -1;
  const QString address = QStringLiteral("%1/page/transmit/%2/%3")
                              .arg(VLServerBase::longBase())
                              .arg(page_.webviewInfoModel()->pageId)
                              .arg(readerId);
  // The share itself is already done at this point, so a failed report is passed over silently.
  requests_.post(address)
      .judge(u"doTransmitResult")
      .onAccepted([this](const QJsonObject&) { requests_.toast(QStringLiteral("分享成功")); })
      .onFailed([] {})
      .send();
}

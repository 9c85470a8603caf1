/*
 * Fills a settings screen that shows whether pushes are allowed and where to change that.
 * viewDidLoad places the fixed parts and sets every text but the status; viewWillAppear then asks
 * pushesAllowed and writes the answer into the status label. Nothing is stored between
 * appearances, so the label depends only on that latest answer.
 */
#include "TaviMessageSettingViewController.h"

#include "Community/Feeds/TaviAddition.h"
#include "Community/Feeds/TaviCommunityText.h"
#include "Community/Feeds/TaviLayerFont.h"
#include "Foundation/TextMatching.h"
#include "Other/TaviTools.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIDevice.h"

namespace {

constexpr double kPushRowHeight = 44;
constexpr double kPushSideInset = 15;
constexpr double kPushStatusWidth = 100;
constexpr double kPushHintTop = 52;
constexpr double kPushHintHeight = 20;

}  // namespace

bool TaviMessageSettingViewController::pushesAllowed() {
  const auto& application = UIApplication::sharedApplication();
  // The comparison is numeric because plain text order would put "10.0" before "8.0" and send a
  // newer system down the old path.
  if (TextMatching::compareNumeric(UIDevice::currentDevice().systemVersion(), QStringLiteral("8.0")) < 0)
    return application.enabledRemoteNotificationTypes() != 0;
  return application.isRegisteredForRemoteNotifications();
}

void TaviMessageSettingViewController::viewDidLoad() {
  TaviViewController::viewDidLoad();
  setBackButtonWithImage(*this);
  // With no extended edges the content starts below the navigation bar, so the row at y 0 is not
  // covered by it.
  setEdgesForExtendedLayout(UIRectEdge::None);
  view()->setBackgroundColor(Qt::white);
  const double width = view()->bounds().width();

  messageLabel_->setFrame(CGRect(kPushSideInset, 0, width / 2, kPushRowHeight));
  messageLabel_->setFont(taviLayerFont(VLFontScale::kMediumTitle));
  messageLabel_->setText(taviCommunityText(QStringLiteral("message_switch"), QStringLiteral("推送开关")));
  // Placed from the right edge: at a width of 320 it starts at 320 - 15 - 100 = 205 and ends at
  // 305, which leaves the same 15 points as on the left.
  messageStatus_->setFrame(CGRect(width - kPushSideInset - kPushStatusWidth, 0, kPushStatusWidth, kPushRowHeight));
  messageStatus_->setFont(taviLayerFont(VLFontScale::kSmallTitle));
  messageStatus_->setTextAlignment(NSTextAlignment::Right);
  // The status says it all: the switch stays out of sight.
  messageSwitch_->setHidden(true);
  // The hint starts at 52, 8 points below the 44-point row and its line, and keeps 15 points free
  // on both sides.
  messageOpenDescription_->setFrame(CGRect(kPushSideInset, kPushHintTop, width - 2 * kPushSideInset, kPushHintHeight));
  messageOpenDescription_->setFont(taviLayerFont(VLFontScale::kFootnote));
  messageOpenDescription_->setTextColor(VLPalette::kQuietText);
  messageOpenDescription_->setText(taviCommunityText(QStringLiteral("message_open_method"),
                                                     QStringLiteral("请在iOS设备的“设置”-“通知”中进行修改")));
  const double lineHeight = UIDevice::currentDevice().systemVersionNumber() < 7 ? 0.5 : 0.3;
  bottomLine_->setFrame(CGRect(0, kPushRowHeight, width, lineHeight));
  bottomLine_->setBackgroundColor(VLPalette::Community::kHairline);
  // The hidden switch is added too but gets no frame here, so showing it would also need a place
  // in the row.
  for (const auto& part : std::initializer_list<std::shared_ptr<UIView>>{
           messageLabel_, messageSwitch_, messageStatus_, messageOpenDescription_, bottomLine_})
    view()->addSubview(part);
  setTitleViewWithTitle(*this, taviCommunityText(QStringLiteral("Message Setting"), QStringLiteral("推送设置")));
}

void TaviMessageSettingViewController::viewWillAppear(bool animated) {
  TaviViewController::viewWillAppear(animated);
  messageStatus_->setText(pushesAllowed()
                              ? taviCommunityText(QStringLiteral("message_status_open"), QStringLiteral("已开启"))
                              : taviCommunityText(QStringLiteral("message_status_close"), QStringLiteral("已关闭")));
}

/*
 * Connects the inherited settings rows to one conversation in the messaging kit, which holds the
 * real state. Loading the screen reads both switches from the kit; flipping one writes it back.
 * Conversation type and target id go with each of these calls, so both must be set before the view
 * loads. Clearing the history passes through an action sheet whose answer comes back to this class
 * as its delegate.
 */
#include "ZelSettingBaseViewController.h"

#include "Kits/MessagingKit.h"
#include "Kits/MessagingKitStrings.h"
#include "Other/VLNavigationBarStyle.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"

namespace {
// The status that turns the notification switch on; any other value shows it off.
constexpr int kNotifying = 1;
}  // namespace

void ZelSettingBaseViewController::viewDidLoad() {
  ZelConversationSettingBaseViewController::viewDidLoad();
  // The table starts below the navigation bar: a room's single row would otherwise lie under it.
  setEdgesForExtendedLayout(UIRectEdge::None);
  setHeaderHidden(true);
  setSwitchState();
  navigationItem()->setTitleView(VLNavigationBarStyle::titleView(QStringLiteral("设置"), 20, 50));
  auto back = VLNavigationBarStyle::backButton([weak = weakSelf(this)] {
    if (auto self = weak.lock()) self->backBarButtonItemClicked();
  });
  back->setContentMode(UIViewContentMode::ScaleAspectFit);
  navigationItem()->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(back));
}

void ZelSettingBaseViewController::backBarButtonItemClicked() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// The pin flag is set before this returns, while the notification switch waits for the kit's
// callback. Also used to restore the switches after a refused change.
void ZelSettingBaseViewController::setSwitchState() {
  auto& kit = MessagingKit::sharedKit();
  kit.getConversationNotificationStatus(
      conversationType_, targetId_,
      [weak = weakSelf(this)](int status) {
        // The answer may come after the screen has gone, hence the weak reference.
        if (auto self = weak.lock()) self->setSwitch_newMessageNotify(status == kNotifying);
      },
      {});
  const auto conversation = kit.getConversation(conversationType_, targetId_);
  setSwitch_isTop(conversation && conversation->isTop);
}

void ZelSettingBaseViewController::onClickIsTopSwitch(UISwitch& sender) {
  // No callback is passed, so the switch keeps the position the user gave it.
  MessagingKit::sharedKit().setConversationToTop(conversationType_, targetId_, sender.isOn());
}

void ZelSettingBaseViewController::onClickNewMessageNotificationSwitch(UISwitch& sender) {
  const auto weak = weakSelf(this);
  auto& kit = MessagingKit::sharedKit();
  // The flag is the reverse of the switch: on passes false, off passes true. On success the switch
  // is set from the status the kit returns, not from the tap.
  kit.setConversationNotificationStatus(
      conversationType_, targetId_, !sender.isOn(),
      [weak](int status) {
        if (auto self = weak.lock()) self->setSwitch_newMessageNotify(status == kNotifying);
      },
      [weak](int) {
        // A refusal leaves the kit as it was: the switch shows the kit's state again.
        if (auto self = weak.lock()) self->setSwitchState();
      });
}

void ZelSettingBaseViewController::onClickClearMessageHistory() {
  const auto text = [](const char* key, const char* fallback) {
    return MessagingKitStrings::text(QString::fromUtf8(key), QString::fromUtf8(fallback));
  };
  // The sheet gets this screen as a weak delegate, so an open sheet does not keep the screen
  // alive.
  clearMsgHistoryActionSheet_ = std::make_shared<UIActionSheet>(
      text("IsDeleteHistoryMsg", "是否清除聊天记录？"), std::weak_ptr<UIActionSheetDelegate>(sharedSelf(this)),
      text("Cancel", "取消"), text("OK", "确定"));
  clearMsgHistoryActionSheet_->showInView(view().get());
}

void ZelSettingBaseViewController::clickedButtonAtIndex(UIActionSheet&, qint64 buttonIndex) {
  // Index 0 is the confirming button. The sheet itself is not compared, so another sheet using
  // this delegate would need telling apart here.
  if (buttonIndex == 0) clearHistoryMessage();
}

void ZelSettingBaseViewController::clearHistoryMessage() {
  const bool cleared = MessagingKit::sharedKit().clearMessages(conversationType_, targetId_);
  // The completion runs on failure too, with false.
  if (clearHistoryCompletion_) clearHistoryCompletion_(cleared);
}

#pragma once
// The settings of one conversation of the messaging kit (`conversationType`, `targetId`, set before the push):
// "设置" in the title, the switches read from the kit (the pin flag from its record, off without one; the
// notification status when the kit answers) and written back to it, and the clear-history row, which asks first
// ("OK" clears and tells `clearHistoryCompletion` whether it worked; "Cancel" does nothing). When the kit refuses
// a notification change the switch goes back to the kit's state. The header is hidden until a subclass adds
// members.

#include "ZelConversationSettingBaseViewController.h"

#include "UIKit/UIActionSheet.h"
#include "UIKit/UIActionSheetDelegate.h"

#include <functional>

class ZelSettingBaseViewController : public ZelConversationSettingBaseViewController, public UIActionSheetDelegate {
public:
  using ClearHistoryCompletion = std::function<void(bool cleared)>;

  const QString& targetId() const { return targetId_; }
  void setTargetId(const QString& targetId) { targetId_ = targetId; }
  int conversationType() const { return conversationType_; }
  void setConversationType(int type) { conversationType_ = type; }
  void setClearHistoryCompletion(ClearHistoryCompletion completion) { clearHistoryCompletion_ = std::move(completion); }
  const std::shared_ptr<UIActionSheet>& clearMsgHistoryActionSheet() const { return clearMsgHistoryActionSheet_; }

  void backBarButtonItemClicked();
  void setSwitchState();
  void clearHistoryMessage();

  // ZelConversationSettingBaseViewController:
  void onClickIsTopSwitch(UISwitch& sender) override;
  void onClickNewMessageNotificationSwitch(UISwitch& sender) override;
  void onClickClearMessageHistory() override;
  // UIActionSheetDelegate:
  void clickedButtonAtIndex(UIActionSheet& actionSheet, qint64 buttonIndex) override;
  // UIViewController:
  void viewDidLoad() override;

private:
  QString targetId_;
  int conversationType_ = 1;
  ClearHistoryCompletion clearHistoryCompletion_;
  std::shared_ptr<UIActionSheet> clearMsgHistoryActionSheet_;
};

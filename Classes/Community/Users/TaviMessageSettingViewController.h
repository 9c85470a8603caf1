#pragma once
// "推送设置": whether the device lets the application receive pushes ("已开启" / "已关闭") and where to change
// that. The status is read again at every appearance, so a change made in the device's settings shows on return:
// before system version 8.0 from the enabled remote-notification types, from 8.0 on from the registration.
//
// The community settings push it.

#include "Community/Feeds/TaviViewController.h"
#include "UIKit/UILabel.h"
#include "UIKit/UISwitch.h"

class TaviMessageSettingViewController : public TaviViewController {
public:
  std::shared_ptr<UILabel> messageLabel() const { return messageLabel_; }
  // Part of the layout; it drives nothing.
  std::shared_ptr<UISwitch> messageSwitch() const { return messageSwitch_; }
  std::shared_ptr<UILabel> messageStatus() const { return messageStatus_; }
  std::shared_ptr<UILabel> messageOpenDescription() const { return messageOpenDescription_; }
  std::shared_ptr<UIView> bottomLine() const { return bottomLine_; }

  // Whether pushes reach the application now, as the running system version tells it.
  static bool pushesAllowed();

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  QString className() const override { return QStringLiteral("TaviMessageSettingViewController"); }

private:
  std::shared_ptr<UILabel> messageLabel_ = std::make_shared<UILabel>();
  std::shared_ptr<UISwitch> messageSwitch_ = std::make_shared<UISwitch>();
  std::shared_ptr<UILabel> messageStatus_ = std::make_shared<UILabel>();
  std::shared_ptr<UILabel> messageOpenDescription_ = std::make_shared<UILabel>();
  std::shared_ptr<UIView> bottomLine_ = std::make_shared<UIView>();
};

#pragma once
// One user to befriend: portrait and name, and a button that sends a friend request through the contacts client
// and says the outcome in an alert ("请求已发送" or "请求失败，请重试"). The opener sets targetUserInfo before the
// screen loads (ZelStoryboard makes it by the scene name); the screen stays open.

#include "Kits/MessagingUserInfo.h"
#include "UIKit/UIViewController.h"

class UIButton;
class UIImageView;
class UILabel;

class ZelAddFriendViewController : public UIViewController {
public:
  const MessagingUserInfo& targetUserInfo() const { return targetUserInfo_; }
  void setTargetUserInfo(const MessagingUserInfo& user) { targetUserInfo_ = user; }
  const std::shared_ptr<UILabel>& lblName() const { return lblName_; }
  const std::shared_ptr<UIImageView>& ivAva() const { return ivAva_; }

  void actionAddFriend();

  // UIViewController:
  void viewDidLoad() override;
  QString className() const override { return QStringLiteral("ZelAddFriendViewController"); }

private:
  MessagingUserInfo targetUserInfo_;
  std::shared_ptr<UILabel> lblName_;
  std::shared_ptr<UIImageView> ivAva_;
  std::shared_ptr<UIButton> addButton_;
};

#pragma once
// One chat user (normally a friend): portrait and name, a button that starts a private chat (the chat route), a
// button that starts a voice call through the messaging kit (which says there is none here), and a menu behind the
// right bar button: "解除好友关系" and "加入黑名单" / "取消黑名单" by inBlackList. inBlackList is settled by the kit's
// blacklist status at load (the cache's blacklist when the kit cannot answer) and follows every successful change;
// a failed change keeps it and says so in an alert. The opener sets the user before pushing the screen
// (ZelStoryboard makes it by the scene name).

#include "Kits/MessagingUserInfo.h"
#include "UIKit/UIActionSheetDelegate.h"
#include "UIKit/UIViewController.h"

class UIButton;
class UIImageView;
class UILabel;

class ZelPersonDetailViewController : public UIViewController, public UIActionSheetDelegate {
public:
  static inline const QString kDeleteFriend = QStringLiteral("解除好友关系");
  static inline const QString kAddToBlacklist = QStringLiteral("加入黑名单");
  static inline const QString kRemoveFromBlacklist = QStringLiteral("取消黑名单");

  const MessagingUserInfo& userInfo() const { return userInfo_; }
  void setUserInfo(const MessagingUserInfo& userInfo) { userInfo_ = userInfo; }
  bool inBlackList() const { return inBlackList_; }
  void setInBlackList(bool inBlackList) { inBlackList_ = inBlackList; }
  const std::shared_ptr<UILabel>& lblName() const { return lblName_; }
  const std::shared_ptr<UIImageView>& ivAva() const { return ivAva_; }

  void btnConversation();
  void btnVoIP();
  void rightBarButtonItemClicked();

  // UIViewController:
  void viewDidLoad() override;
  QString className() const override { return QStringLiteral("ZelPersonDetailViewController"); }

  // UIActionSheetDelegate:
  void clickedButtonAtIndex(UIActionSheet& actionSheet, qint64 buttonIndex) override;

private:
  void layOut();
  void askBlacklistStatus();
  void deleteFriend();
  void changeBlacklist();
  // Hides the overlay; with a message, shows it in an alert.
  void endBlacklistChange(const QString& failure);

  MessagingUserInfo userInfo_;
  bool inBlackList_ = false;
  std::shared_ptr<UILabel> lblName_;
  std::shared_ptr<UIImageView> ivAva_;
  std::shared_ptr<UIButton> conversationButton_;
  std::shared_ptr<UIButton> voipButton_;
};

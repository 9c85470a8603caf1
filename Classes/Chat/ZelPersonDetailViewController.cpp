/*
 * Shows one user and lets the viewer chat with, call, unfriend or blacklist them. Loading builds
 * the views, fills them from userInfo_ and then asks the kit for the blacklist status, whose
 * answer sets inBlackList_. The menu words its second entry by that flag, and the chosen title
 * leads to the friend request or the blacklist request. A blacklist change puts up an overlay,
 * calls the kit, and on success updates the local database and then the flag before the overlay
 * goes. userInfo_ must be set before the view loads, because name and portrait are filled in only
 * there.
 */
#include "ZelPersonDetailViewController.h"

#include "ZeDataBaseManager.h"
#include "ZelHttpTool.h"

#include "Foundation/WeakSelf.h"
#include "Kits/MessagingKit.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "Other/VLRoutes.h"
#include "UIKit/ProgressHUD.h"
#include "UIKit/UIActionSheet.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"

namespace {

constexpr double kDetailTop = 64;
constexpr double kDetailPortraitSide = 96;
constexpr double kDetailButtonHeight = 44;

void showDetailAlert(const QString& message) {
  std::make_shared<UIAlertView>(QString(), message, std::weak_ptr<UIAlertViewDelegate>(), QStringLiteral("确定"))
      ->show();
}

// The filled style is blue with white text and no border; the other is white with a thin border,
// which sets it off from the background.
std::shared_ptr<UIButton> makeDetailButton(const QString& title, bool filled) {
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setTitle(title, UIControlState::Normal);
  button->setTitleColor(filled ? UIColor::whiteColor() : VLPalette::kText, UIControlState::Normal);
  button->setBackgroundColor(filled ? VLPalette::Chat::kBlue : UIColor::whiteColor());
  button->layer().setCornerRadius(6);
  button->layer().setBorderWidth(filled ? 0 : 1);
  button->layer().setBorderColor(VLPalette::kDarkSeparator);
  return button;
}

}  // namespace

void ZelPersonDetailViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  const auto weak = weakSelf(this);
  // The handler holds the screen weakly: the screen reaches the button through its navigation
  // item, so a strong pointer would close a ring that keeps both alive.
  navigationItem()->setRightBarButtonItem(std::make_shared<UIBarButtonItem>(
      UIImage::imageNamed(QStringLiteral("config")), UIBarButtonItemStyle::Plain, [weak](UIBarButtonItem&) {
        if (auto self = weak.lock()) self->rightBarButtonItemClicked();
      }));
  // Has to come before the two setters below, since lblName_ and ivAva_ are null until the layout
  // creates them.
  layOut();
  lblName_->setText(userInfo_.name);
  ivAva_->setImageWithURL(QUrl(userInfo_.portraitUri), UIImage::imageNamed(QStringLiteral("icon_person")));
  askBlacklistStatus();
}

// Stacks the views downwards, each placed from the bottom of the one before, so moving one shifts
// all below it. The portrait starts at 64 + 36 = 100 and ends at 196, the name runs from 210 to
// 236, the first button from 280 to 324, and the second starts at 338.
void ZelPersonDetailViewController::layOut() {
  view()->setBackgroundColor(VLPalette::kBackground);
  const double width = UIScreen::mainScreen().bounds().width();
  // Centred across the screen: at a width of 375 the left edge is (375 - 96) / 2 = 139.5.
  ivAva_ = std::make_shared<UIImageView>(CGRect((width - kDetailPortraitSide) / 2, kDetailTop + 36, kDetailPortraitSide, kDetailPortraitSide));
  ivAva_->layer().setCornerRadius(12);
  // Clips the picture to the rounded corners, which would otherwise shape only the layer's
  // background.
  ivAva_->layer().setMasksToBounds(true);
  lblName_ = std::make_shared<UILabel>(CGRect(20, ivAva_->frame().bottom() + 14, width - 40, 26));
  lblName_->setTextAlignment(NSTextAlignment::Center);
  lblName_->setFont(UIFont::boldSystemFontOfSize(VLFontScale::kLargeTitle));
  lblName_->setTextColor(VLPalette::kText);
  const auto weak = weakSelf(this);
  conversationButton_ = makeDetailButton(QStringLiteral("发起会话"), true);
  conversationButton_->setFrame(CGRect(20, lblName_->frame().bottom() + 44, width - 40, kDetailButtonHeight));
  conversationButton_->addTarget([weak](UIControl&) {
    if (auto self = weak.lock()) self->btnConversation();
  }, UIControlEvents::TouchUpInside);
  voipButton_ = makeDetailButton(QStringLiteral("语音聊天"), false);
  voipButton_->setFrame(CGRect(20, conversationButton_->frame().bottom() + 14, width - 40, kDetailButtonHeight));
  voipButton_->addTarget([weak](UIControl&) {
    if (auto self = weak.lock()) self->btnVoIP();
  }, UIControlEvents::TouchUpInside);
  for (const std::shared_ptr<UIView>& subview :
       std::initializer_list<std::shared_ptr<UIView>>{ivAva_, lblName_, conversationButton_, voipButton_})
    view()->addSubview(subview);
}

// Settles inBlackList_ from the kit, or from the local database when the kit reports an error.
// Until one of them answers, the flag keeps the value it had.
void ZelPersonDetailViewController::askBlacklistStatus() {
  const auto weak = weakSelf(this);
  // Copied for the error handler, which compares ids without needing the screen to be alive.
  const QString userId = userInfo_.userId;
  MessagingKit::sharedKit().getBlacklistStatus(
      userId,
      [weak](int status) {
        // Status 0 means the user is listed; any other status clears the flag.
        if (auto self = weak.lock()) self->inBlackList_ = status == 0;
      },
      [weak, userId](int) {
        const auto listed = ZeDataBaseManager::shareInstance().getBlackList();
        const bool found = std::any_of(listed.cbegin(), listed.cend(),
                                       [&userId](const MessagingUserInfo& user) { return user.userId == userId; });
        // The fallback can only raise the flag. A user not found in the database leaves it as it
        // was.
        if (auto self = weak.lock(); self && found) self->inBlackList_ = true;
      });
}

void ZelPersonDetailViewController::btnConversation() {
  // The chat's title label shows the user name, so the name goes there too.
  VLRoutes::push(*this, VLChatRoute{.conversationType = 1,
                                    .targetId = userInfo_.userId,
                                    .userName = userInfo_.name,
                                    .title = userInfo_.name});
}

void ZelPersonDetailViewController::btnVoIP() { MessagingKit::sharedKit().startVoiceCall(userInfo_.userId); }

void ZelPersonDetailViewController::rightBarButtonItemClicked() {
  // The wording is fixed when the sheet is made, so a status answer that comes later shows up the
  // next time the menu opens.
  auto sheet = std::make_shared<UIActionSheet>(QString(), weakSelf(this), QStringLiteral("取消"), QString(),
                                               QStringList{kDeleteFriend,
                                                           inBlackList_ ? kRemoveFromBlacklist : kAddToBlacklist});
  sheet->showInView(view().get());
}

// Goes by the title and not the index, so the order of the entries does not matter; the cancel
// title matches neither branch and nothing happens.
void ZelPersonDetailViewController::clickedButtonAtIndex(UIActionSheet& actionSheet, qint64 buttonIndex) {
  const QString title = actionSheet.buttonTitleAtIndex(buttonIndex);
  if (title == kDeleteFriend) deleteFriend();
  else if (title == kAddToBlacklist || title == kRemoveFromBlacklist) changeBlacklist();
}

void ZelPersonDetailViewController::deleteFriend() {
  // The handler captures nothing of the screen, so the success alert appears even if the user has
  // left it.
  ZelHttpTool::shareInstance().deleteFriend(userInfo_.userId, [](bool deleted) {
    if (deleted) showDetailAlert(QStringLiteral("删除好友成功！"));
  });
}

void ZelPersonDetailViewController::changeBlacklist() {
  auto hud = ProgressHUD::showHUDAddedTo(view(), true);
  const auto weak = weakSelf(this);
  // A copy, because the success handlers need the user for the database even when the screen is
  // gone by then.
  const MessagingUserInfo user = userInfo_;
  auto& kit = MessagingKit::sharedKit();
  if (inBlackList_) {
    hud->setLabelText(QStringLiteral("正在从黑名单移除"));
    kit.removeFromBlacklist(
        user.userId,
        [weak, user] {
          // Done before the screen is looked up, so that the database follows the kit even after
          // the screen was closed.
          ZeDataBaseManager::shareInstance().removeBlackList(user.userId);
          if (auto self = weak.lock()) {
            self->inBlackList_ = false;
            self->endBlacklistChange({});
          }
        },
        [weak](int) {
          if (auto self = weak.lock()) self->endBlacklistChange(QStringLiteral("从黑名单移除失败"));
        });
    return;
  }
  hud->setLabelText(QStringLiteral("正在加入黑名单"));
  kit.addToBlacklist(
      user.userId,
      [weak, user] {
        // The whole user is stored and not just the id, again whether or not the screen still
        // exists.
        ZeDataBaseManager::shareInstance().insertBlackListToDB(user);
        if (auto self = weak.lock()) {
          self->inBlackList_ = true;
          self->endBlacklistChange({});
        }
      },
      [weak](int) {
        if (auto self = weak.lock()) self->endBlacklistChange(QStringLiteral("加入黑名单失败"));
      });
}

// Every outcome that finds the screen alive ends here, because nothing else takes down the overlay
// that changeBlacklist put up. An empty message stands for success.
void ZelPersonDetailViewController::endBlacklistChange(const QString& failure) {
  ProgressHUD::hideHUDForView(view(), true);
  if (!failure.isEmpty()) showDetailAlert(failure);
}

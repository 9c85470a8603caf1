/*
 * Lays out one user's portrait, name and request button by hand, fills them from targetUserInfo_
 * once when the view loads, and sends the friend request on a tap. The tap reads the id from
 * targetUserInfo_ at that moment, and the answer comes back through a callback that puts up an
 * alert.
 */
#include "ZelAddFriendViewController.h"

#include "ZelHttpTool.h"

#include "Foundation/WeakSelf.h"
#include "Other/VLFontScale.h"
#include "Other/VLNavigationBarStyle.h"
#include "Other/VLPalette.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"

namespace {
constexpr double kAddFriendTop = 64;
constexpr double kAddFriendPortraitSide = 80;
}  // namespace

void ZelAddFriendViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  setTitle(QStringLiteral("添加好友"));
  if (auto navigation = navigationController()) VLNavigationBarStyle::whiteItemsAndTitle(*navigation->navigationBar());
  view()->setBackgroundColor(VLPalette::kBackground);
  const double width = UIScreen::mainScreen().bounds().width();
  ivAva_ = std::make_shared<UIImageView>(CGRect(20, kAddFriendTop + 24, kAddFriendPortraitSide, kAddFriendPortraitSide));
  ivAva_->layer().setCornerRadius(10);
  ivAva_->layer().setMasksToBounds(true);
  // The label starts at 20 + 80 + 16 = 116, so taking 136 off the width leaves a margin of 20 on
  // the right. Its middle, 88 + 26 + 14 = 128, matches the portrait's.
  lblName_ = std::make_shared<UILabel>(CGRect(ivAva_->frame().right() + 16, ivAva_->frame().top() + 26, width - 136, 28));
  lblName_->setFont(UIFont::boldSystemFontOfSize(VLFontScale::kLargeTitle));
  lblName_->setTextColor(VLPalette::kText);
  addButton_ = UIButton::buttonWithType(UIButtonType::Custom);
  addButton_->setFrame(CGRect(20, ivAva_->frame().bottom() + 40, width - 40, 44));
  addButton_->setTitle(QStringLiteral("加为好友"), UIControlState::Normal);
  addButton_->setTitleColor(UIColor::whiteColor(), UIControlState::Normal);
  addButton_->setBackgroundColor(VLPalette::Chat::kBlue);
  addButton_->layer().setCornerRadius(6);
  // The screen owns the button and the button its handler, so a strong pointer here would keep the
  // screen alive.
  const auto weak = weakSelf(this);
  addButton_->addTarget([weak](UIControl&) {
    if (auto self = weak.lock()) self->actionAddFriend();
  }, UIControlEvents::TouchUpInside);
  view()->addSubview(ivAva_);
  view()->addSubview(lblName_);
  view()->addSubview(addButton_);
  lblName_->setText(targetUserInfo_.name);
  ivAva_->setImageWithURL(QUrl(targetUserInfo_.portraitUri), UIImage::imageNamed(QStringLiteral("icon_person")));
}

void ZelAddFriendViewController::actionAddFriend() {
  // The callback captures nothing from the screen, so the alert can appear after it has closed.
  ZelHttpTool::shareInstance().requestFriend(targetUserInfo_.userId, [](bool sent) {
    std::make_shared<UIAlertView>(QString(), sent ? QStringLiteral("请求已发送") : QStringLiteral("请求失败，请重试"),
                                  std::weak_ptr<UIAlertViewDelegate>(), QStringLiteral("确定"))
        ->show();
  });
}

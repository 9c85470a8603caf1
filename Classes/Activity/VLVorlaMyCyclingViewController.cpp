#include "VLVorlaMyCyclingViewController.h"

#include "VLActivityPage.h"
#include "VLVorlaAddActivityRouter.h"
#include "VLVorlaCheckInRequests.h"
#include "VLVorlaMyActivityHeadView.h"
#include "VLVorlaMyActivityMiddleCollectionView.h"
#include "VLVorlaMyActivityMiddleView.h"
#include "VLVorlaMyCyclingView.h"
#include "VLVorlaMyPublicFitnessAlterView.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Foundation/WeakSelf.h"
#include "Other/VLProgressHUD.h"
#include "Other/VLRoutes.h"
#include "Other/VLScreenClass.h"
#include "Other/VLVorlaTextFieldView.h"
#include "Other/VLWhetherLoginModel.h"
#include "UIKit/Keyboard.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITapGestureRecognizer.h"
#include "UIKit/UIViewAnimation.h"

#include <cmath>

namespace {


QDate cyclingToday() { return RunLoop::main().currentDate().toLocalTime().date(); }

}  // namespace

void VLVorlaMyCyclingViewController::viewDidLoad() {
  vorlaAddActivityModel_ = VLVorlaAddActivityModel();
  view()->setBackgroundColor(QColor(238, 238, 238));
  todayTotalMileageCount_ = 0;
  addNavigationItem();
  addCheckInViews();
  loadMyCyclingData();
  if (VLScreenClass::isShort()) fitShortScreen();
}

void VLVorlaMyCyclingViewController::addNavigationItem() {
  VLActivityPage::addBackAndTitle(*this, QStringLiteral("我的骑行"), [this] { popVorlaAdd(); });
  VLActivityPage::addDetailButton(*this, 12, [this] { vorlaAddActivityDetail(); });
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false);
}

void VLVorlaMyCyclingViewController::addCheckInViews() {
  const CGRect screen = VLScreenClass::bounds();
  const CGFloat W = screen.width();
  const CGFloat H = screen.height();
  const CGFloat top = UIApplication::kStatusBarHeight + UINavigationBar::kHeight;
  vorlaMyActivityHeadView_ = std::make_shared<VLVorlaMyActivityHeadView>(CGRect(0, top, W, 0.15 * H));
  vorlaMyActivityHeadView_->setHeadViewDetail(0, 0, 0);
  // This head shows no donation: the calendar grows and takes its place.
  const CGFloat headHeight = vorlaMyActivityHeadView_->frame().height();
  auto calendar = vorlaMyActivityHeadView_->DateImageView();
  calendar->setFrame(CGRect(W / 2 - 0.3 * headHeight, 20, 0.6 * headHeight, 0.6 * headHeight));
  const CGFloat side = calendar->frame().width();
  vorlaMyActivityHeadView_->DateLabel()->setFrame(CGRect(0, side / 2 - 5, side, side / 2 + 5));
  vorlaMyActivityHeadView_->loveDonateLabel()->removeFromSuperview();
  vorlaMyActivityHeadView_->loveDonateImageView()->removeFromSuperview();
  vorlaMyActivityHeadView_->loveDonateMoneyLabel()->removeFromSuperview();
  view()->addSubview(vorlaMyActivityHeadView_);
  vorlaMyActivityMiddleView_ = std::make_shared<VLVorlaMyActivityMiddleView>(
      CGRect(0, vorlaMyActivityHeadView_->frame().bottom() + 20, W, 0.16 * H));
  vorlaMyActivityMiddleView_->vorlaMiddleCollectionView()->setWeekDaysArray(vorlaAddActivityModel_.weeksArray);
  vorlaMyActivityMiddleView_->setShowLaunchCardButton(vorlaAddActivityModel_.weeksArray);
  view()->addSubview(vorlaMyActivityMiddleView_);
  vorlaMyCyclingView_ = std::make_shared<VLVorlaMyCyclingView>(
      CGRect(0, vorlaMyActivityMiddleView_->frame().bottom() + 20, W, 0.37 * H + 30));
  vorlaMyCyclingView_->setDelegate(std::static_pointer_cast<VLVorlaMyCyclingViewDelegate>(sharedSelf(this)));
  vorlaMyCyclingView_->setMyCyclingViewData(0, 0, vorlaAddActivityModel_.weeksArray);
  view()->addSubview(vorlaMyCyclingView_);
  tapKeydown_ = std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { tapKeyDown(); });
}

void VLVorlaMyCyclingViewController::fitShortScreen() {
  const CGFloat H = VLScreenClass::bounds().height();
  const CGFloat W = VLScreenClass::bounds().width();
  vorlaMyActivityMiddleView_->setFrame(CGRect(0, vorlaMyActivityHeadView_->frame().bottom() + 5, W, 0.19 * H));
  CGRect panel(0, vorlaMyActivityMiddleView_->frame().bottom() + 5, W, 0.5 * H);
  vorlaMyCyclingView_->setFrame(panel);
  for (const auto& subview : vorlaMyCyclingView_->subviews()) {
    if (subview == vorlaMyCyclingView_->shareButton() || subview->frame().y() < 1) continue;
    CGRect frame = subview->frame();
    // The note under the sheet stays where it is.
    if (frame.y() >= panel.height() - 30) continue;
    frame.moveTop(frame.y() - 10);
    subview->setFrame(frame);
  }
}

void VLVorlaMyCyclingViewController::viewWillAppear(bool) {
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false);
  if (!keyboardSubscriptions_.empty()) return;
  auto& center = NotificationCenter::defaultCenter();
  keyboardSubscriptions_.push_back(
      center.addObserver(this, &VLVorlaMyCyclingViewController::keyUp, UIKeyboardWillShowNotification));
  keyboardSubscriptions_.push_back(
      center.addObserver(this, &VLVorlaMyCyclingViewController::keyDown, UIKeyboardWillHideNotification));
}

void VLVorlaMyCyclingViewController::viewDidDisappear(bool) { keyboardSubscriptions_.clear(); }

void VLVorlaMyCyclingViewController::loadMyCyclingData() {
  auto screen = sharedSelf(this);
  VLVorlaCheckInRequests::loadPage(
      activityID_, [screen](const QJsonObject& reply) { screen->showData(reply); },
      [screen] { screen->toast(QStringLiteral("请检查网络设置")); });
}

void VLVorlaMyCyclingViewController::showData(const QJsonObject& reply) {
  vorlaAddActivityModel_ = VLVorlaAddActivityModel::fromReply(reply);
  recordDay_ = cyclingToday();
  const auto& model = vorlaAddActivityModel_;
  vorlaMyActivityHeadView_->setHeadViewDetail(model.days, model.coin, model.money);
  auto list = vorlaMyActivityMiddleView_->vorlaMiddleCollectionView();
  list->setWeekDaysArray(model.weeksArray);
  vorlaMyActivityMiddleView_->setShowLaunchCardButton(model.weeksArray);
  list->reloadData();
  vorlaMyCyclingView_->setMyCyclingViewData(model.currMileNumber, model.mileCount, model.weeksArray);
}

std::optional<double> VLVorlaMyCyclingViewController::typedMileage() {
  const QString text = vorlaMyCyclingView_->inputMyMileageTextField()->text().trimmed();
  if (text.isEmpty()) {
    toast(QStringLiteral("输入不能为空"));
    return std::nullopt;
  }
  bool number = false;
  const double mileage = text.toDouble(&number);
  if (!number || !std::isfinite(mileage) || mileage <= 0) {
    toast(QStringLiteral("请输入大于0的里程数"));
    return std::nullopt;
  }
  return mileage;
}

void VLVorlaMyCyclingViewController::submit() {
  vorlaMyCyclingView_->inputMyMileageTextField()->resignFirstResponder();
  if (!VLWhetherLoginModel::userWhetherLogin()) return VLActivityPage::presentLogin(*this);
  const auto mileage = typedMileage();
  if (!mileage) return;
  // A figure loaded on an earlier day says nothing about today.
  const float serverToday = recordDay_ == cyclingToday() ? float(vorlaAddActivityModel_.currMileNumber) : 0.0f;
  const float total = serverToday + float(pendingMileage_) + float(*mileage);
  todayTotalMileageCount_ = total;
  if (total > float(kDailyLimit)) return toast(QStringLiteral("您今日的总里程已经超过80km"));
  send(*mileage);
}

void VLVorlaMyCyclingViewController::send(double mileage) {
  pendingMileage_ += mileage;
  auto screen = sharedSelf(this);
  auto settle = [screen, mileage] { screen->pendingMileage_ = std::max(0.0, screen->pendingMileage_ - mileage); };
  VLVorlaCheckInRequests::launch(
      activityID_, QJsonValue(mileage),
      [screen, settle](const QJsonObject& reply) {
        settle();
        screen->checkInAccepted(reply);
      },
      [screen, settle] {
        settle();
        screen->toast(QStringLiteral("打卡失败"));
      },
      [screen, settle] {
        settle();
        screen->toast(QStringLiteral("请检查网络设置"));
      });
}

void VLVorlaMyCyclingViewController::checkInAccepted(const QJsonObject& reply) {
  vorlaMyCyclingView_->setCheckedIn(true);
  vorlaMyCyclingView_->inputMyMileageTextField()->setText(QString());
  showData(reply);
  challengeResultalterView_ = std::make_shared<VLVorlaMyPublicFitnessAlterView>(
      QStringLiteral("完成"), QStringLiteral("坚持骑行，欣赏更美好的风景！"), vorlaAddActivityModel_.coin,
      QStringLiteral("分享"), QString());
  challengeResultalterView_->setDelegate(
      std::static_pointer_cast<VLVorlaMyPublicFitnessAlterViewDelegate>(sharedSelf(this)));
  challengeResultalterView_->show();
  if (auto delegate = delegate_.lock()) delegate->launchSucceed();
}

void VLVorlaMyCyclingViewController::share() {
  VLVorlaCheckInRequests::share(sharedSelf(this), activityID_,
                                QStringLiteral("我在VorlaApp上通过骑行完成日常打卡，你也来参与吧!"),
                                !vorlaMyActivityMiddleView_->launchCardButton()->isHidden());
}

void VLVorlaMyCyclingViewController::didClickButtonAtIndex(quint64 index) {
  if (index == 0) share();
}

void VLVorlaMyCyclingViewController::keyUp(const Notification& notification) {
  NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("MESSAGE_NO_ENABLE"));
  const CGFloat keyboard = notification.userInfo.value(UIKeyboardFrameEndUserInfoKey).toRectF().height();
  const double duration = notification.userInfo.value(UIKeyboardAnimationDurationUserInfoKey).toDouble();
  const CGRect screen = VLScreenClass::bounds();
  auto content = view();
  UIViewAnimation::animateWithDuration(
      duration, 0, UIViewAnimationOptions::BeginFromCurrentState, [content, keyboard, screen] {
        content->setFrame(CGRect(0, content->frame().y() - keyboard, screen.width(), screen.height() + keyboard));
      });
  content->addGestureRecognizer(tapKeydown_);
}

void VLVorlaMyCyclingViewController::keyDown(const Notification& notification) {
  const double duration = notification.userInfo.value(UIKeyboardAnimationDurationUserInfoKey).toDouble();
  auto content = view();
  const CGRect screen = VLScreenClass::bounds();
  UIViewAnimation::animateWithDuration(duration, [content, screen] { content->setFrame(screen); });
  content->removeGestureRecognizer(tapKeydown_);
  NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("MESSAGE_ENABLE"));
}

void VLVorlaMyCyclingViewController::tapKeyDown() {
  auto field = vorlaMyCyclingView_->inputMyMileageTextField();
  if (field->isFirstResponder()) field->resignFirstResponder();
}

void VLVorlaMyCyclingViewController::popVorlaAdd() {
  VLActivityPage::popCheckIn(*this, whetherFromActivityDetailEnter_);
}

void VLVorlaMyCyclingViewController::vorlaAddActivityDetail() {
  VLActivityPage::pushActivityDetail(*this, activityID_, activityName_);
}

void VLVorlaMyCyclingViewController::toast(const QString& text) {
  VLProgressHUD::setHud(view(), text, VLVorlaCheckInRequests::kToastOffset);
}

/*
 * Takes a typed distance through to a check-in: submit checks login, text and the daily limit,
 * send issues the request, and checkInAccepted refreshes the page from the reply. The limit rests
 * on three things kept in step: the server's figure in the model, recordDay_, which says what day
 * that figure is for, and pendingMileage_, which covers requests still under way. Apart from that,
 * the controller slides its view with the keyboard, subscribing while it is on screen and
 * attaching a tap recogniser only while the keyboard is up.
 */
#include "VLVorlaMyCyclingViewController.h"

#include "VLActivityPage.h"
#include "VLVorlaMyActivityHeadView.h"
#include "VLVorlaMyActivityMiddleView.h"
#include "VLVorlaMyCyclingView.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Foundation/WeakSelf.h"
#include "Other/VLFontScale.h"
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

// Converted to local time, so the day changes at the user's midnight and not at midnight UTC.
QDate cyclingToday() { return RunLoop::main().currentDate().toLocalTime().date(); }

}  // namespace

void VLVorlaMyCyclingViewController::viewDidLoad() {
  setUpPage(QStringLiteral("我的骑行"), VLFontScale::kCaption);
  addHeadAndWeekStrip(0.15);
  headView()->hideDonation();
  addCyclingPanel();
  loadMyCyclingData();
  // Comes last because it moves views that the earlier steps have created and placed.
  if (VLScreenClass::isShort()) fitShortScreen();
}

void VLVorlaMyCyclingViewController::addCyclingPanel() {
  const CGFloat W = VLScreenClass::width();
  const CGFloat H = VLScreenClass::height();
  vorlaMyCyclingView_ =
      std::make_shared<VLVorlaMyCyclingView>(CGRect(0, middleView()->frame().bottom() + 20, W, 0.37 * H + 30));
  vorlaMyCyclingView_->setDelegate(std::static_pointer_cast<VLVorlaMyCyclingViewDelegate>(sharedSelf(this)));
  // Fills both distances with zero before the first reply, as the panel gives its total no text of
  // its own.
  vorlaMyCyclingView_->setMyCyclingViewData(0, 0, vorlaAddActivityModel().weeksArray);
  view()->addSubview(vorlaMyCyclingView_);
  // Only created here. keyUp attaches it and keyDown removes it, so it takes no touches while the
  // keyboard is hidden.
  tapKeydown_ = std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { tapKeyDown(); });
}

void VLVorlaMyCyclingViewController::fitShortScreen() {
  const CGFloat H = VLScreenClass::height();
  const CGFloat W = VLScreenClass::width();
  middleView()->setFrame(CGRect(0, headView()->frame().bottom() + 5, W, 0.19 * H));
  CGRect panel(0, middleView()->frame().bottom() + 5, W, 0.5 * H);
  vorlaMyCyclingView_->setFrame(panel);
  for (const auto& subview : vorlaMyCyclingView_->subviews()) {
    // The share button keeps its corner, and views already at the top edge, such as the white
    // sheet at y = 0, would be pushed out of the panel by the shift.
    if (subview == vorlaMyCyclingView_->shareButton() || subview->frame().y() < 1) continue;
    CGRect frame = subview->frame();
    // The note under the sheet stays where it is.
    if (frame.y() >= panel.height() - 30) continue;
    // Relative to the present frame, so this method is meant to run once per panel; a second pass
    // would move the rows up again.
    frame.moveTop(frame.y() - 10);
    subview->setFrame(frame);
  }
}

void VLVorlaMyCyclingViewController::viewWillAppear(bool animated) {
  VLVorlaCheckInViewController::viewWillAppear(animated);
  // The view can be about to appear again without having disappeared, for example after a
  // cancelled back swipe; a second pair of observers would move the view twice for one keyboard.
  if (!keyboardSubscriptions_.empty()) return;
  auto& center = NotificationCenter::defaultCenter();
  keyboardSubscriptions_.push_back(
      center.addObserver(this, &VLVorlaMyCyclingViewController::keyUp, UIKeyboardWillShowNotification));
  keyboardSubscriptions_.push_back(
      center.addObserver(this, &VLVorlaMyCyclingViewController::keyDown, UIKeyboardWillHideNotification));
}

// Released only when the screen is fully gone, so a keyboard that hides during the transition
// still reaches keyDown. An empty vector also lets the next viewWillAppear subscribe again.
void VLVorlaMyCyclingViewController::viewDidDisappear(bool) { keyboardSubscriptions_.clear(); }

void VLVorlaMyCyclingViewController::loadMyCyclingData() {
  loadCheckInPage([this](const QJsonObject& reply) { showData(reply); });
}

void VLVorlaMyCyclingViewController::showData(const QJsonObject& reply) {
  showCheckInRecord(reply, &VLVorlaAddActivityModel::money);
  // Stamped with every reply, including the one to a check-in, so submit can tell whether the
  // model's figure for today is still about today.
  recordDay_ = cyclingToday();
  showTodayCheckedIn();
  const auto& model = vorlaAddActivityModel();
  vorlaMyCyclingView_->setMyCyclingViewData(model.currMileNumber, model.mileCount, model.weeksArray);
}

std::optional<double> VLVorlaMyCyclingViewController::typedMileage() {
  const QString text = vorlaMyCyclingView_->typedMileage().trimmed();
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
  vorlaMyCyclingView_->endMileageEditing();
  if (!VLWhetherLoginModel::userWhetherLogin()) return VLActivityPage::presentLogin(*this);
  const auto mileage = typedMileage();
  if (!mileage) return;
  // A figure loaded on an earlier day says nothing about today.
  const float serverToday = recordDay_ == cyclingToday() ? float(vorlaAddActivityModel().currMileNumber) : 0.0f;
  const float total = serverToday + float(pendingMileage_) + float(*mileage);
  // Stored before the limit is tested, so after a refusal it holds the refused total.
  todayTotalMileageCount_ = total;
  // Exactly 80 passes. With 50 from the server and 10 pending, a new 20 gives 80 and is sent,
  // while 20.5 gives 80.5 and is refused.
  if (total > float(kDailyLimit)) return toast(QStringLiteral("您今日的总里程已经超过80km"));
  send(*mileage);
}

void VLVorlaMyCyclingViewController::send(double mileage) {
  // Counted before the request leaves, so a second tap made before the answer is measured against
  // the limit with this distance included.
  pendingMileage_ += mileage;
  sendCheckIn(activityID(), QJsonValue(mileage),
              {.accepted = [this](const QJsonObject& reply) { checkInAccepted(reply); },
               .answered = [this, mileage] { pendingMileage_ = std::max(0.0, pendingMileage_ - mileage); }});
}

void VLVorlaMyCyclingViewController::checkInAccepted(const QJsonObject& reply) {
  // Set before showData, which leaves the icon alone when the reply's week has marks but none for
  // today.
  vorlaMyCyclingView_->setCheckedIn(true);
  vorlaMyCyclingView_->clearMileage();
  showData(reply);
  showResultAlert(QStringLiteral("完成"), QStringLiteral("坚持骑行，欣赏更美好的风景！"));
  launchSucceed();
}

void VLVorlaMyCyclingViewController::share() {
  shareCard(QStringLiteral("我在VorlaApp上通过骑行完成日常打卡，你也来参与吧!"));
}

void VLVorlaMyCyclingViewController::keyUp(const Notification& notification) {
  NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("MESSAGE_NO_ENABLE"));
  const CGFloat keyboard = notification.userInfo.value(UIKeyboardFrameEndUserInfoKey).toRectF().height();
  const double duration = notification.userInfo.value(UIKeyboardAnimationDurationUserInfoKey).toDouble();
  const CGRect screen = VLScreenClass::bounds();
  auto content = view();
  UIViewAnimation::animateWithDuration(
      duration, 0, UIViewAnimationOptions::BeginFromCurrentState, [content, keyboard, screen] {
        // The view moves up by the keyboard's height and grows by the same amount, so its bottom
        // edge stays put: on a 667-point screen with a 216-point keyboard, y goes from 0 to -216
        // and the height to 883, ending at 667 again.
        content->setFrame(CGRect(0, content->frame().y() - keyboard, screen.width(), screen.height() + keyboard));
      });
  content->addGestureRecognizer(tapKeydown_);
}

void VLVorlaMyCyclingViewController::keyDown(const Notification& notification) {
  const double duration = notification.userInfo.value(UIKeyboardAnimationDurationUserInfoKey).toDouble();
  auto content = view();
  const CGRect screen = VLScreenClass::bounds();
  // Goes back to the full screen bounds instead of adding the keyboard's height, so no offset can
  // be left over.
  UIViewAnimation::animateWithDuration(duration, [content, screen] { content->setFrame(screen); });
  content->removeGestureRecognizer(tapKeydown_);
  NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("MESSAGE_ENABLE"));
}

void VLVorlaMyCyclingViewController::tapKeyDown() {
  auto field = vorlaMyCyclingView_->inputMyMileageTextField();
  // Giving up focus hides the keyboard, and the resulting notification makes keyDown restore the
  // frame and remove the recogniser.
  if (field->isFirstResponder()) field->resignFirstResponder();
}

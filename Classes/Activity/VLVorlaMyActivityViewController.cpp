#include "VLVorlaMyActivityViewController.h"

#include "VLActivityPage.h"
#include "VLVorlaAddActivityRouter.h"
#include "VLVorlaCheckInRequests.h"
#include "VLVorlaMyActivityBehindView.h"
#include "VLVorlaMyActivityBottonView.h"
#include "VLVorlaMyActivityHeadView.h"
#include "VLVorlaMyActivityMiddleCollectionView.h"
#include "VLVorlaMyActivityMiddleView.h"
#include "VLVorlaMyActivityStepingViewController.h"
#include "VLVorlaMyPublicFitnessAlterView.h"
#include "VLUnsentRunSteps.h"

#include "Foundation/WeakSelf.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLProgressHUD.h"
#include "Other/VLWhetherLoginModel.h"
#include "Other/VLScreenClass.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIFont.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"

namespace {


qint64 loggedInUser() { return VLWhetherLoginModel::userWhetherLogin() ? VLLoginSingle::newinstance()->userID : -1; }

}  // namespace

void VLVorlaMyActivityViewController::viewDidLoad() {
  stepsOwner_ = loggedInUser();
  vorlaAddActivityModel_ = VLVorlaAddActivityModel();
  view()->setBackgroundColor(QColor(238, 238, 238));
  stepingViewController_ = std::make_shared<VLVorlaMyActivityStepingViewController>();
  addNavigationItem();
  addCheckInViews();
  loadMyPublicRun();
  if (VLScreenClass::isShort()) iphoneAdjustment();
}

void VLVorlaMyActivityViewController::addNavigationItem() {
  VLActivityPage::addBackAndTitle(*this, QStringLiteral("我的公益跑"), [this] { popVorlaAdd(); });
  VLActivityPage::addDetailButton(*this, 14, [this] { vorlaAddActivityDetail(); });
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false);
}

void VLVorlaMyActivityViewController::addCheckInViews() {
  const CGFloat W = VLScreenClass::bounds().width();
  const CGFloat H = VLScreenClass::bounds().height();
  const CGFloat top = UIApplication::kStatusBarHeight + UINavigationBar::kHeight;
  vorlaMyActivityHeadView_ = std::make_shared<VLVorlaMyActivityHeadView>(CGRect(0, top, W, 0.22 * H));
  vorlaMyActivityHeadView_->setHeadViewDetail(0, 0, 0);
  view()->addSubview(vorlaMyActivityHeadView_);
  vorlaMyActivityMiddleView_ = std::make_shared<VLVorlaMyActivityMiddleView>(
      CGRect(0, vorlaMyActivityHeadView_->frame().bottom() + 20, W, 0.16 * H));
  vorlaMyActivityMiddleView_->vorlaMiddleCollectionView()->setWeekDaysArray(vorlaAddActivityModel_.weeksArray);
  vorlaMyActivityMiddleView_->setShowLaunchCardButton(vorlaAddActivityModel_.weeksArray);
  view()->addSubview(vorlaMyActivityMiddleView_);
  vorlaMyActivityBehindView_ = std::make_shared<VLVorlaMyActivityBehindView>(
      CGRect(0, vorlaMyActivityMiddleView_->frame().bottom() + 20, W, 0.27 * H));
  vorlaMyActivityBehindView_->setBehindView(0, 0, 0, 0);
  vorlaMyActivityBehindView_->setDelegate(
      std::static_pointer_cast<VLVorlaMyActivityBehindViewDelegate>(sharedSelf(this)));
  view()->addSubview(vorlaMyActivityBehindView_);
  const CGFloat panelTop = vorlaMyActivityBehindView_->frame().bottom() + 10;
  vorlaMyActivityBottonView_ = std::make_shared<VLVorlaMyActivityBottonView>(CGRect(0, panelTop, W, H - panelTop));
  vorlaMyActivityBottonView_->setDelegate(
      std::static_pointer_cast<VLVorlaMyActivityBottonViewDelegate>(sharedSelf(this)));
  view()->addSubview(vorlaMyActivityBottonView_);
}

void VLVorlaMyActivityViewController::iphoneAdjustment() {
  const CGFloat W = VLScreenClass::bounds().width();
  const CGFloat H = VLScreenClass::bounds().height();
  vorlaMyActivityHeadView_->setFrame(CGRect(0, vorlaMyActivityHeadView_->frame().y(), W, 0.25 * H));
  vorlaMyActivityMiddleView_->setFrame(CGRect(0, vorlaMyActivityHeadView_->frame().bottom() + 20, W, 0.19 * H));
  vorlaMyActivityBehindView_->setFrame(CGRect(0, vorlaMyActivityMiddleView_->frame().bottom() + 5, W, 0.25 * H));
  const CGFloat panelTop = vorlaMyActivityBehindView_->frame().bottom() + 10;
  vorlaMyActivityBottonView_->setFrame(CGRect(0, panelTop, W, H - panelTop));
  auto button = vorlaMyActivityBottonView_->startStepButton();
  CGRect frame = button->frame();
  frame.moveLeft(frame.x() + 0.05 * W);
  frame.setWidth(0.3 * W);
  button->setFrame(frame);
  button->titleLabel()->setFont(UIFont::systemFontOfSize(15));
}

void VLVorlaMyActivityViewController::viewWillAppear(bool) {
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false);
  if (!whetherFromStopStepBack_) return;
  whetherFromStopStepBack_ = false;
  launchCardSendToServer(stepCount_);
}

void VLVorlaMyActivityViewController::loadMyPublicRun() {
  auto screen = sharedSelf(this);
  VLVorlaCheckInRequests::loadPage(
      activityID_, [screen](const QJsonObject& reply) { screen->showData(reply); },
      [screen] { screen->toast(QStringLiteral("请检查网络设置")); });
}

void VLVorlaMyActivityViewController::showData(const QJsonObject& reply) {
  vorlaAddActivityModel_ = VLVorlaAddActivityModel::fromReply(reply);
  const auto& model = vorlaAddActivityModel_;
  vorlaMyActivityHeadView_->setHeadViewDetail(model.days, model.coin, model.moneyCount);
  auto list = vorlaMyActivityMiddleView_->vorlaMiddleCollectionView();
  list->setWeekDaysArray(model.weeksArray);
  vorlaMyActivityMiddleView_->setShowLaunchCardButton(model.weeksArray);
  list->reloadData();
  vorlaMyActivityBehindView_->setBehindView(model.currStepNumber, model.mileCount, model.stepsCount, model.calorie);
}

qint64 VLVorlaMyActivityViewController::unsentStepCount() const {
  return VLUnsentRunSteps::count(VLLoginSingle::newinstance()->userID, activityID_);
}

void VLVorlaMyActivityViewController::startStep() {
  stepsOwner_ = loggedInUser();
  stepingViewController_->setVorlaMyActivityViewController(weakSelf(this));
  if (auto navigation = navigationController()) navigation->pushViewController(stepingViewController_, true);
}

void VLVorlaMyActivityViewController::launchCardSendToServer(qint64 steps) {
  if (!VLWhetherLoginModel::userWhetherLogin()) {
    // Logged out on "我" meanwhile: the steps wait for their user, who is asked to log in again.
    VLUnsentRunSteps::keep(stepsOwner_, activityID_, steps);
    VLActivityPage::presentLogin(*this);
    return;
  }
  const qint64 user = VLLoginSingle::newinstance()->userID;
  // Steps a failed request could not deliver go along with these.
  const qint64 sent = steps + VLUnsentRunSteps::take(user, activityID_);
  auto screen = sharedSelf(this);
  const qint64 activity = activityID_;
  VLVorlaCheckInRequests::launch(
      activity, QJsonValue(sent), [screen](const QJsonObject& reply) { screen->checkInAccepted(reply); },
      [screen] { screen->toast(QStringLiteral("打卡失败")); },
      [screen, user, activity, sent] {
        VLUnsentRunSteps::keep(user, activity, sent);
        screen->toast(QStringLiteral("请检查网络设置"));
      });
}

void VLVorlaMyActivityViewController::checkInAccepted(const QJsonObject& reply) {
  showData(reply);
  const auto& model = vorlaAddActivityModel_;
  challengeResultalterView_ = std::make_shared<VLVorlaMyPublicFitnessAlterView>(
      QStringLiteral("完成"),
      QString::asprintf("今日共奔跑%.3f公里，为免费午餐基金会捐赠%.2f元，感谢您奉献的爱心！", float(model.todayCount),
                        float(model.money)),
      model.coin, QStringLiteral("分享"), QString());
  challengeResultalterView_->setDelegate(
      std::static_pointer_cast<VLVorlaMyPublicFitnessAlterViewDelegate>(sharedSelf(this)));
  challengeResultalterView_->show();
  launchSucceed();
}

void VLVorlaMyActivityViewController::launchSucceed() {
  if (auto delegate = delegate_.lock()) delegate->launchSucceed();
}

void VLVorlaMyActivityViewController::share() {
  VLVorlaCheckInRequests::share(sharedSelf(this), activityID_,
                                QString::asprintf("我在VorlaApp上通过跑步为山区孩子奉献了%.2f元，你也一起来吧!",
                                                  float(vorlaAddActivityModel_.money)),
                                !vorlaMyActivityMiddleView_->launchCardButton()->isHidden());
}

void VLVorlaMyActivityViewController::didClickButtonAtIndex(quint64 index) {
  if (index == 0) share();
}

void VLVorlaMyActivityViewController::popVorlaAdd() {
  VLActivityPage::popCheckIn(*this, whetherFromActivityDetailEnter_);
}

void VLVorlaMyActivityViewController::vorlaAddActivityDetail() {
  VLActivityPage::pushActivityDetail(*this, activityID_, activityName_);
}

void VLVorlaMyActivityViewController::toast(const QString& text) {
  VLProgressHUD::setHud(view(), text, VLVorlaCheckInRequests::kToastOffset);
}

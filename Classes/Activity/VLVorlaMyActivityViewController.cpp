/*
 * Lays out the run panels under the shared head and week strip, and turns a finished walk into a
 * check-in request. startStep pushes the stepping screen, which hands back stepCount_ and
 * whetherFromStopStepBack_; the next viewWillAppear consumes that flag and calls
 * launchCardSendToServer. Steps that cannot be delivered go to VLUnsentRunSteps under a user and
 * an activity, and a later send for the same pair takes them along. Replies pass through showData
 * before the alert or the share text reads the model.
 */
#include "VLVorlaMyActivityViewController.h"

#include "VLActivityPage.h"
#include "VLVorlaCheckInRequests.h"
#include "VLVorlaMyActivityBehindView.h"
#include "VLVorlaMyActivityBottonView.h"
#include "VLVorlaMyActivityMiddleView.h"
#include "VLVorlaMyActivityStepingViewController.h"
#include "VLUnsentRunSteps.h"

#include "Foundation/WeakSelf.h"
#include "Other/VLFontScale.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLScreenClass.h"
#include "Other/VLWhetherLoginModel.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIFont.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"

namespace {

// Gives -1 when nobody is logged in, the same value stepsOwner_ starts with.
qint64 loggedInUser() { return VLWhetherLoginModel::userWhetherLogin() ? VLLoginSingle::newinstance()->userID : -1; }

}  // namespace

void VLVorlaMyActivityViewController::viewDidLoad() {
  stepsOwner_ = loggedInUser();
  stepingViewController_ = std::make_shared<VLVorlaMyActivityStepingViewController>();
  setUpPage(QStringLiteral("我的公益跑"), VLFontScale::kBody);
  // The order matters from here: the panels are placed below the strip's frame, showData writes
  // into the panels, and the short-screen pass adjusts frames that must already exist.
  addHeadAndWeekStrip(0.22);
  addRunPanels();
  loadMyPublicRun();
  if (VLScreenClass::isShort()) fitShortScreen();
}

void VLVorlaMyActivityViewController::addRunPanels() {
  const CGFloat W = VLScreenClass::width();
  const CGFloat H = VLScreenClass::height();
  vorlaMyActivityBehindView_ =
      std::make_shared<VLVorlaMyActivityBehindView>(CGRect(0, middleView()->frame().bottom() + 20, W, 0.27 * H));
  vorlaMyActivityBehindView_->setBehindView(0, 0, 0, 0);
  vorlaMyActivityBehindView_->setDelegate(
      std::static_pointer_cast<VLVorlaMyActivityBehindViewDelegate>(sharedSelf(this)));
  view()->addSubview(vorlaMyActivityBehindView_);
  // The start panel takes whatever height is left, so its bottom edge meets the bottom of the
  // screen however tall the panels above it are.
  const CGFloat panelTop = vorlaMyActivityBehindView_->frame().bottom() + 10;
  vorlaMyActivityBottonView_ = std::make_shared<VLVorlaMyActivityBottonView>(CGRect(0, panelTop, W, H - panelTop));
  vorlaMyActivityBottonView_->setDelegate(
      std::static_pointer_cast<VLVorlaMyActivityBottonViewDelegate>(sharedSelf(this)));
  view()->addSubview(vorlaMyActivityBottonView_);
}

void VLVorlaMyActivityViewController::fitShortScreen() {
  const CGFloat W = VLScreenClass::width();
  const CGFloat H = VLScreenClass::height();
  // The strip is refitted first because both panels are stacked again from its new bottom edge.
  fitHeadAndWeekStripToShortScreen();
  vorlaMyActivityBehindView_->setFrame(CGRect(0, middleView()->frame().bottom() + 5, W, 0.25 * H));
  const CGFloat panelTop = vorlaMyActivityBehindView_->frame().bottom() + 10;
  vorlaMyActivityBottonView_->setFrame(CGRect(0, panelTop, W, H - panelTop));
  auto button = vorlaMyActivityBottonView_->startStepButton();
  CGRect frame = button->frame();
  // The shift is relative to the button's present position, so running this method twice would
  // move the button twice.
  frame.moveLeft(frame.x() + 0.05 * W);
  frame.setWidth(0.3 * W);
  button->setFrame(frame);
  button->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kCallout));
}

void VLVorlaMyActivityViewController::viewWillAppear(bool animated) {
  VLVorlaCheckInViewController::viewWillAppear(animated);
  if (!whetherFromStopStepBack_) return;
  // Cleared before sending, so that coming back from the login screen or any later appearance does
  // not send the same steps again.
  whetherFromStopStepBack_ = false;
  launchCardSendToServer(stepCount_);
}

void VLVorlaMyActivityViewController::loadMyPublicRun() {
  loadCheckInPage([this](const QJsonObject& reply) { showData(reply); });
}

void VLVorlaMyActivityViewController::showData(const QJsonObject& reply) {
  // The reply goes into the record first, because the panel below is filled from the model and not
  // from the reply.
  showCheckInRecord(reply, &VLVorlaAddActivityModel::moneyCount);
  showTodayCheckedIn();
  const auto& model = vorlaAddActivityModel();
  vorlaMyActivityBehindView_->setBehindView(model.currStepNumber, model.mileCount, model.stepsCount, model.calorie);
}

qint64 VLVorlaMyActivityViewController::unsentStepCount() const {
  return VLUnsentRunSteps::count(VLLoginSingle::newinstance()->userID, activityID());
}

void VLVorlaMyActivityViewController::startStep() {
  // Read again at each start, since the login may have changed after the page was loaded.
  stepsOwner_ = loggedInUser();
  // This controller owns the stepping screen, so the way back is weak; a strong one would keep
  // both alive in a cycle.
  stepingViewController_->setVorlaMyActivityViewController(weakSelf(this));
  if (auto navigation = navigationController()) navigation->pushViewController(stepingViewController_, true);
}

void VLVorlaMyActivityViewController::launchCardSendToServer(qint64 steps) {
  const qint64 activity = activityID();
  if (!VLWhetherLoginModel::userWhetherLogin()) {
    // Logged out on "我" meanwhile: the steps wait for their user, who is asked to log in again.
    VLUnsentRunSteps::keep(stepsOwner_, activity, steps);
    VLActivityPage::presentLogin(*this);
    return;
  }
  const qint64 user = VLLoginSingle::newinstance()->userID;
  // Steps a failed request could not deliver go along with these.
  const qint64 sent = steps + VLUnsentRunSteps::take(user, activity);
  // With 300 steps kept and 1200 new ones, 1500 are sent, and a failure keeps all 1500. The user
  // and activity are captured now, so a change of login while the request runs cannot credit the
  // steps to someone else.
  sendCheckIn(activity, QJsonValue(sent),
              {.accepted = [this](const QJsonObject& reply) { checkInAccepted(reply); },
               .failed = [user, activity, sent] { VLUnsentRunSteps::keep(user, activity, sent); }});
}

void VLVorlaMyActivityViewController::checkInAccepted(const QJsonObject& reply) {
  // Must come before the alert, whose distance and donation are read from the refreshed model.
  showData(reply);
  const auto& model = vorlaAddActivityModel();
  showResultAlert(QStringLiteral("完成"),
                  QString::asprintf("今日共奔跑%.3f公里，为免费午餐基金会捐赠%.2f元，感谢您奉献的爱心！",
                                    float(model.todayCount), float(model.money)));
  launchSucceed();
}

void VLVorlaMyActivityViewController::share() {
  shareCard(QString::asprintf("我在VorlaApp上通过跑步为山区孩子奉献了%.2f元，你也一起来吧!",
                              float(vorlaAddActivityModel().money)));
}

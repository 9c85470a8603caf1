/*
 * Lays out the common part of a check-in screen and runs its two requests. The page's reply
 * becomes the record in vorlaAddActivityModel_, from which the head, the week strip and the result
 * alert take their values. addHeadAndWeekStrip has to run before anything that shows or clears a
 * record, because those methods use both views without a check. A check-in's answer goes to the
 * handlers the screen passed in, and the delegate is told only when launchSucceed is called.
 */
#include "VLVorlaCheckInViewController.h"

#include "VLActivityPage.h"
#include "VLVorlaCheckInRequests.h"
#include "VLVorlaMyActivityHeadView.h"
#include "VLVorlaMyActivityMiddleCollectionView.h"
#include "VLVorlaMyActivityMiddleView.h"
#include "VLVorlaMyPublicFitnessAlterView.h"

#include "Foundation/WeakSelf.h"
#include "Other/VLPalette.h"
#include "Other/VLScreenClass.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIButton.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"

void VLVorlaCheckInViewController::setUpPage(const QString& title, double detailFontSize) {
  view()->setBackgroundColor(VLPalette::kPaleBackground);
  VLActivityPage::addBackAndTitle(*this, title, [this] { popVorlaAdd(); });
  VLActivityPage::addDetailButton(*this, detailFontSize, [this] { vorlaAddActivityDetail(); });
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false);
}

void VLVorlaCheckInViewController::viewWillAppear(bool) {
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false);
}

// Stacks the head under the navigation bar and the strip 20 points below it. On a screen 800 high,
// a share of 0.25 gives a head of 200 and a strip of 128.
void VLVorlaCheckInViewController::addHeadAndWeekStrip(CGFloat headShare) {
  const CGFloat W = VLScreenClass::width();
  const CGFloat H = VLScreenClass::height();
  const CGFloat top = UIApplication::kStatusBarHeight + UINavigationBar::kHeight;
  vorlaMyActivityHeadView_ = std::make_shared<VLVorlaMyActivityHeadView>(CGRect(0, top, W, headShare * H));
  vorlaMyActivityHeadView_->setHeadViewDetail(0, 0, 0);
  view()->addSubview(vorlaMyActivityHeadView_);
  vorlaMyActivityMiddleView_ = std::make_shared<VLVorlaMyActivityMiddleView>(
      CGRect(0, vorlaMyActivityHeadView_->frame().bottom() + 20, W, 0.16 * H));
  vorlaMyActivityMiddleView_->setWeekDays(vorlaAddActivityModel_.weeksArray);
  showTodayCheckedIn();
  view()->addSubview(vorlaMyActivityMiddleView_);
}

// Needs both views in place. The head keeps its top and the strip is placed again from the head's
// new bottom, so the head's frame must be set first: a screen 480 high gives 120 and 91.2.
void VLVorlaCheckInViewController::fitHeadAndWeekStripToShortScreen() {
  const CGFloat W = VLScreenClass::width();
  const CGFloat H = VLScreenClass::height();
  vorlaMyActivityHeadView_->setFrame(CGRect(0, vorlaMyActivityHeadView_->frame().y(), W, 0.25 * H));
  vorlaMyActivityMiddleView_->setFrame(CGRect(0, vorlaMyActivityHeadView_->frame().bottom() + 20, W, 0.19 * H));
}

// Stores nothing itself: `loaded` gets the raw reply and has to pass it to showCheckInRecord if
// the record is to change. A refused reply leaves the old record on show.
void VLVorlaCheckInViewController::loadCheckInPage(std::function<void(const QJsonObject& reply)> loaded) {
  VLVorlaCheckInRequests::page(requests_, activityID_)
      .onAccepted(std::move(loaded))
      .onRefused([this](const QJsonObject&) { toast(VLToast::kNetworkFailure); })
      .send();
}

// `donation` picks which amount field of the record the head shows, so screens with different
// donation fields can share this method. The strip's check-in button is not touched here;
// showTodayCheckedIn does that.
void VLVorlaCheckInViewController::showCheckInRecord(const QJsonObject& reply,
                                                     double VLVorlaAddActivityModel::*donation) {
  vorlaAddActivityModel_ = VLVorlaAddActivityModel::fromReply(reply);
  const auto& model = vorlaAddActivityModel_;
  vorlaMyActivityHeadView_->setHeadViewDetail(model.days, model.coin, model.*donation);
  auto list = vorlaMyActivityMiddleView_->vorlaMiddleCollectionView();
  list->setWeekDaysArray(model.weeksArray);
  list->reloadData();
}

// Goes by the record held now, so a new reply must pass through showCheckInRecord first.
void VLVorlaCheckInViewController::showTodayCheckedIn() {
  vorlaMyActivityMiddleView_->setShowLaunchCardButton(vorlaAddActivityModel_.weeksArray);
}

// Empties only the days; the coins and the other numbers of the record stay, and the head is left
// as it is.
void VLVorlaCheckInViewController::clearWeekStrip() {
  vorlaAddActivityModel_.weeksArray.clear();
  auto list = vorlaMyActivityMiddleView_->vorlaMiddleCollectionView();
  list->setWeekDaysArray(vorlaAddActivityModel_.weeksArray);
  list->reloadData();
}

// The screen is kept until its check-in is answered, as the steps, the distance or the result it sent and the
// delegate's refresh depend on that answer even when the user has left.
void VLVorlaCheckInViewController::sendCheckIn(qint64 activityID, const QJsonValue& data, CheckInHandlers handlers) {
  // The callbacks below share one set of handlers, which therefore lives until the last of them is
  // gone.
  auto shared = std::make_shared<CheckInHandlers>(std::move(handlers));
  auto answered = [shared] {
    if (shared->answered) shared->answered();
  };
  // Holds only a bare `this`; the callbacks that run it also hold `keep`, which keeps the screen
  // alive meanwhile.
  auto refused = [this, answered] {
    answered();
    toast(QStringLiteral("打卡失败"));
  };
  VLVorlaCheckInRequests::launch(requests_, activityID, data)
      .onAccepted([keep = sharedSelf(this), shared, answered, refused](const QJsonObject& reply) {
        // An accepted reply can still turn the check-in down: with a "launchResult" of 0,
        // `answered` runs, the failure toast shows and `accepted` is not called. Returning here
        // also keeps `answered` from running twice.
        if (!VLVorlaCheckInRequests::launched(reply)) return refused();
        answered();
        if (shared->accepted) shared->accepted(reply);
      })
      .onRefused([keep = sharedSelf(this), refused](const QJsonObject&) { refused(); })
      .onFailed([keep = sharedSelf(this), shared, answered] {
        answered();
        if (shared->failed) shared->failed();
        keep->toast(VLToast::kNetworkFailure);
      })
      .send();
}

void VLVorlaCheckInViewController::showResultAlert(const QString& title, const QString& message) {
  // The coins come from the record held at this moment, so an answer that changes them has to be
  // stored before the alert is made.
  challengeResultalterView_ = std::make_shared<VLVorlaMyPublicFitnessAlterView>(
      title, message, vorlaAddActivityModel_.coin, QStringLiteral("分享"), QString());
  challengeResultalterView_->setDelegate(
      std::static_pointer_cast<VLVorlaMyPublicFitnessAlterViewDelegate>(sharedSelf(this)));
  challengeResultalterView_->show();
}

// The week strip's offersCheckIn answer is passed on as todayCheckedIn and so decides whether a
// successful share is recorded.
void VLVorlaCheckInViewController::shareCard(const QString& title) {
  VLVorlaCheckInRequests::share(sharedSelf(this), activityID_, title, vorlaMyActivityMiddleView_->offersCheckIn());
}

// Index 0 is "分享", the first button title given to the alert; other indexes do nothing here.
void VLVorlaCheckInViewController::didClickButtonAtIndex(quint64 index) {
  if (index == 0) share();
}

void VLVorlaCheckInViewController::launchSucceed() {
  if (auto delegate = delegate_.lock()) delegate->launchSucceed();
}

void VLVorlaCheckInViewController::popVorlaAdd() { VLActivityPage::popCheckIn(*this, whetherFromActivityDetailEnter_); }

void VLVorlaCheckInViewController::vorlaAddActivityDetail() {
  VLActivityPage::pushActivityDetail(*this, activityID_, activityName_);
}

/*
 * Runs the fitness screen: it swaps the panel for the chosen exercise, times planks, counts
 * groups, sends check-ins and shows the replies. A plank goes from startStep through the countdown
 * overlay and start to stopwatch ticks, and stopTime sends its result; a group goes from complete
 * straight to launchCardSendToServer. Both return through checkInAccepted and showData, which
 * refresh the panel from the shared activity model. Only one exercise's panels exist at a time, so
 * their pointers may be null, and timing must end before they are removed. Requests remember the
 * activity they were made for, because the exercise can change before the reply arrives.
 */
#include "VLVorlaMyPublicFitnessViewController.h"

#include "VLActivityPage.h"
#include "VLVorlaAddActivityRouter.h"
#include "VLVorlaMyActivityBottonView.h"
#include "VLVorlaMyActivityHeadView.h"
#include "VLVorlaMyActivityMiddleCollectionView.h"
#include "VLVorlaMyActivityMiddleView.h"
#include "VLVorlaMyPublicFitnessBehindView.h"
#include "VLVorlaMyPublicFitnessPullDownTableView.h"
#include "VLVorlaMyPublicFitnessPushUpView.h"
#include "VLVorlaMyPublicPlankView.h"

#include "Foundation/WeakSelf.h"
#include "Other/VLFontScale.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLProgressHUD.h"
#include "Other/VLServerNumber.h"
#include "Other/VLWhetherLoginModel.h"
#include "Other/VLScreenClass.h"
#include "Other/VLServerNumber.h"
#include "Other/VLWhetherLoginModel.h"
#include "UIKit/CALayer.h"
#include "UIKit/UIActionSheet.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIViewAnimation.h"

namespace {

CGFloat fitnessNavigationBottom() { return UIApplication::kStatusBarHeight + UINavigationBar::kHeight; }

QString groupSizeText(const QString& size) { return QStringLiteral("%1个一组(一组需要做四次才能打卡哦！)").arg(size); }

// These must match the names in the pull-down list exactly, because selectFitness compares the
// tapped name with them to find the activity.
const QString kPlankTitle = QStringLiteral("平板支撑");
const QString kSitUpTitle = QStringLiteral("仰卧起坐");
const QString kPushUpTitle = QStringLiteral("俯卧撑");

}  // namespace

// Building

void VLVorlaMyPublicFitnessViewController::viewDidLoad() {
  topRecord_ = 0;
  whetherPull_ = false;
  pushUpArray_ = {QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("50")};
  // The same size as the text addPushUpView first shows, so completing a group without opening the
  // sheet sends the size on display.
  currentCount_ = QStringLiteral("20");
  setUpPage(activityName(), VLFontScale::kCaption);
  addTitleButton();
  addCorrespondenceView();
  loadMyPublicFitness();
  // Comes after the views are built, since it resizes the ones that exist.
  if (VLScreenClass::isShort()) iphoneAdjustment();
}

// The title opens the pull-down list of the exercises.
void VLVorlaMyPublicFitnessViewController::addTitleButton() {
  auto titleView = std::make_shared<UIView>(CGRect(0, 0, 100, 40));
  titleButton_ = std::make_shared<UIButton>(CGRect(0, 0, 100, 40));
  titleButton_->setTitle(activityName(), UIControlState::Normal);
  titleButton_->setTitleColor(Qt::white, UIControlState::Normal);
  titleButton_->titleLabel()->setFont(
      UIFont::fontWithName(QStringLiteral("TrebuchetMS-Bold"), VLFontScale::kSmallTitle));
  titleButton_->addTarget(
      this, [this](UIControl&) { pullDown(); }, UIControlEvents::TouchUpInside);
  titleView->addSubview(titleButton_);
  titleImageView_ = std::make_shared<UIImageView>(CGRect(titleButton_->frame().right(), 12.5, 15, 15));
  titleImageView_->setImage(UIImage::imageNamed(QStringLiteral("pullDown")));
  titleView->addSubview(titleImageView_);
  navigationItem()->setTitleView(titleView);
}

// The order sets the stacking: addPanel inserts below actionSheetBackgroundView_, so that view
// must be in place before any exercise panel, and the list is added after it to stay on top.
void VLVorlaMyPublicFitnessViewController::addCorrespondenceView() {
  addHeadAndWeekStrip(0.22);
  actionSheetBackgroundView_ = std::make_shared<UIView>(view()->bounds());
  // This host covers the whole screen; with interaction on it would take the touches meant for the
  // panels below.
  actionSheetBackgroundView_->setUserInteractionEnabled(false);
  view()->addSubview(actionSheetBackgroundView_);
  addPullDownTableView();
  addExercisePanel();
}

void VLVorlaMyPublicFitnessViewController::addExercisePanel() {
  if (isPlank()) {
    addBehindView();
    addBottomView();
  } else if (isGroupExercise()) {
    addPushUpView();
    addActionSheet();
  }
}

// Clears the pointers as well as the views, because showData, start and iphoneAdjustment use null
// to tell which panel is present. Timing must be stopped beforehand: endTiming uses the plank
// panel and its button without checking them.
void VLVorlaMyPublicFitnessViewController::removeExercisePanels() {
  for (const std::shared_ptr<UIView>& panel : {std::static_pointer_cast<UIView>(vorlaMyPublicFitnessBehindView_),
                                               std::static_pointer_cast<UIView>(vorlaMyActivityBottonView_),
                                               std::static_pointer_cast<UIView>(vorlaMyPublicFitnessPushUpView_)}) {
    if (panel) panel->removeFromSuperview();
  }
  vorlaMyPublicFitnessBehindView_.reset();
  vorlaMyActivityBottonView_.reset();
  vorlaMyPublicFitnessPushUpView_.reset();
  choosePushUpCountSheet_.reset();
}

void VLVorlaMyPublicFitnessViewController::addBehindView() {
  const CGFloat W = VLScreenClass::width();
  const CGFloat H = VLScreenClass::height();
  vorlaMyPublicFitnessBehindView_ =
      std::make_shared<VLVorlaMyPublicFitnessBehindView>(CGRect(0, middleView()->frame().bottom() + 20, W, 0.35 * H));
  vorlaMyPublicFitnessBehindView_->setBehindViewData(0);
  vorlaMyPublicFitnessBehindView_->setDelegate(
      std::static_pointer_cast<VLVorlaMyPublicFitnessBehindViewDelegate>(sharedSelf(this)));
  addPanel(vorlaMyPublicFitnessBehindView_);
}

// Panels lie under the sheet's host and the pull-down list.
void VLVorlaMyPublicFitnessViewController::addPanel(const std::shared_ptr<UIView>& panel) {
  view()->insertSubviewBelow(panel, actionSheetBackgroundView_.get());
}

// Needs the plank panel first, as it fills the space from 10 points below that panel to the bottom
// of the screen.
void VLVorlaMyPublicFitnessViewController::addBottomView() {
  const CGFloat W = VLScreenClass::width();
  const CGFloat H = VLScreenClass::height();
  const CGFloat top = vorlaMyPublicFitnessBehindView_->frame().bottom() + 10;
  vorlaMyActivityBottonView_ = std::make_shared<VLVorlaMyActivityBottonView>(CGRect(0, top, W, H - top));
  vorlaMyActivityBottonView_->removeStepsPicture();
  layOutStartButton();
  auto button = vorlaMyActivityBottonView_->startStepButton();
  button->setTitle(QStringLiteral("开始计时"), UIControlState::Normal);
  vorlaMyActivityBottonView_->setDelegate(
      std::static_pointer_cast<VLVorlaMyActivityBottonViewDelegate>(sharedSelf(this)));
  addPanel(vorlaMyActivityBottonView_);
}

// Kept apart from addBottomView because iphoneAdjustment repeats it after changing the frame. With
// a width of 375 and a height of 100 on a wider screen, the button is 150 by 60 at x = 112.5, with
// a corner radius of 30.
void VLVorlaMyPublicFitnessViewController::layOutStartButton() {
  const CGFloat w = vorlaMyActivityBottonView_->frame().width();
  const CGFloat h = vorlaMyActivityBottonView_->frame().height();
  const bool narrow = VLScreenClass::isNarrow();
  const CGFloat buttonHeight = (narrow ? 0.8 : 0.6) * h;
  auto button = vorlaMyActivityBottonView_->startStepButton();
  button->setFrame(CGRect(w / 2 - 0.2 * w, narrow ? 0 : 10, 0.4 * w, buttonHeight));
  button->layer().setCornerRadius(buttonHeight / 2);
}

// The extra 30 points are the strip the panel keeps below its white box for the rest hint.
void VLVorlaMyPublicFitnessViewController::addPushUpView() {
  const CGFloat W = VLScreenClass::width();
  const CGFloat H = VLScreenClass::height();
  vorlaMyPublicFitnessPushUpView_ = std::make_shared<VLVorlaMyPublicFitnessPushUpView>(
      CGRect(0, middleView()->frame().bottom() + 20, W, 0.36 * H + 30));
  vorlaMyPublicFitnessPushUpView_->setPushUpViewData(0, groupSizeText(QStringLiteral("20")));
  vorlaMyPublicFitnessPushUpView_->setDelegate(
      std::static_pointer_cast<VLVorlaMyPublicFitnessBehindViewDelegate>(sharedSelf(this)));
  vorlaMyPublicFitnessPushUpView_->setPushUpDelgate(
      std::static_pointer_cast<VLVorlaMyPublicFitnessPushUpViewDelegate>(sharedSelf(this)));
  vorlaMyPublicFitnessPushUpView_->showExercise(exerciseTitle());
  addPanel(vorlaMyPublicFitnessPushUpView_);
}

// The size buttons follow the order of pushUpArray_, and clickedButtonAtIndex uses the button's
// index to look the size up there.
void VLVorlaMyPublicFitnessViewController::addActionSheet() {
  QStringList sizes;
  for (const QString& size : pushUpArray_) sizes << QStringLiteral("单组%1个").arg(size);
  choosePushUpCountSheet_ = std::make_shared<UIActionSheet>(
      exerciseTitle(), std::static_pointer_cast<UIActionSheetDelegate>(sharedSelf(this)), QStringLiteral("取消"),
      QString(), sizes);
}

void VLVorlaMyPublicFitnessViewController::addPullDownTableView() {
  const CGFloat W = VLScreenClass::width();
  // The list starts closed, its 120 points (three rows of 40) ending at the bottom of the
  // navigation bar; pullDown later slides it down by its own height.
  pullDownTableView_ =
      VLVorlaMyPublicFitnessPullDownTableView::make(CGRect(W / 2 - 60, fitnessNavigationBottom() - 120, 120, 120));
  pullDownTableView_->setVorlaMyPublicFitnessVC(weakSelf(this));
  pullDownTableView_->reloadData();
  pullDownTableView_->setFitnessName(activityName());
  view()->addSubview(pullDownTableView_);
}

// Each step reads the frame set by the one before: the strip gives the panel's top, the panel
// needs its frame before compactLayout, and the button area starts below the resized panel. On a
// screen 480 points high the plank panel becomes 144 points high.
void VLVorlaMyPublicFitnessViewController::iphoneAdjustment() {
  const CGFloat W = VLScreenClass::width();
  const CGFloat H = VLScreenClass::height();
  fitHeadAndWeekStripToShortScreen();
  const CGFloat panelTop = middleView()->frame().bottom() + 5;
  if (vorlaMyPublicFitnessBehindView_) {
    vorlaMyPublicFitnessBehindView_->setFrame(CGRect(0, panelTop, W, 0.3 * H));
    vorlaMyPublicFitnessBehindView_->compactLayout();
    const CGFloat top = vorlaMyPublicFitnessBehindView_->frame().bottom() + 10;
    vorlaMyActivityBottonView_->setFrame(CGRect(0, top, W, H - top));
    layOutStartButton();
  }
  if (vorlaMyPublicFitnessPushUpView_) vorlaMyPublicFitnessPushUpView_->setFrame(CGRect(0, panelTop, W, 0.25 * H + 30));
}

// Leaving closes the list and ends a countdown or timing: nothing keeps running for a screen that is gone.
void VLVorlaMyPublicFitnessViewController::viewWillDisappear(bool) {
  // Forcing the flag to open makes pullDown take its closing branch whatever the state; a list
  // already closed just animates to where it stands.
  whetherPull_ = true;
  pullDown();
  stopPlank();
}

// The pull-down list

void VLVorlaMyPublicFitnessViewController::pullDown() {
  // whetherPull_ holds the state before the call: true means open, so the target is the closed
  // position. The flag flips at once, not when the animation ends.
  const CGFloat top = whetherPull_ ? fitnessNavigationBottom() - 120 : fitnessNavigationBottom();
  whetherPull_ = !whetherPull_;
  auto list = pullDownTableView_;
  UIViewAnimation::animateWithDuration(0.5, [list, top] {
    CGRect frame = list->frame();
    frame.moveTop(top);
    list->setFrame(frame);
  });
}

void VLVorlaMyPublicFitnessViewController::closePullDown() {
  if (whetherPull_) pullDown();
}

// Timing stops while the old panels still exist, and the activity's name and ID change before
// addExercisePanel, which picks the panel by them. The new cycle flag is dropped because it
// belongs to the exercise being left. The reload comes last, so it asks for the new activity.
void VLVorlaMyPublicFitnessViewController::selectFitness(const QString& title) {
  titleButton_->setTitle(title, UIControlState::Normal);
  closePullDown();
  pullDownTableView_->setFitnessName(title);
  middleView()->launchCardButton()->setHidden(true);
  stopPlank();
  removeExercisePanels();
  setActivityName(title);
  // Any title other than the two group exercises selects the plank.
  setActivityID(title == kPushUpTitle ? kPushUpActivity : title == kSitUpTitle ? kSitUpActivity : kPlankActivity);
  newCycleChosen_ = false;
  addExercisePanel();
  if (VLScreenClass::isShort()) iphoneAdjustment();
  clearWeekStrip();
  loadMyPublicFitness();
}

// Goes by the activity's ID, so the three exercises keep their fixed titles in alerts and sheets
// even if activityName() differs.
QString VLVorlaMyPublicFitnessViewController::exerciseTitle() const {
  switch (activityID()) {
    case kPlankActivity: return kPlankTitle;
    case kSitUpActivity: return kSitUpTitle;
    case kPushUpActivity: return kPushUpTitle;
    default: return activityName();
  }
}

// Requests and replies

void VLVorlaMyPublicFitnessViewController::loadMyPublicFitness() {
  // Kept to compare with the activity at reply time: a late answer for an exercise the user has
  // left is dropped instead of filling the new panel.
  const qint64 asked = activityID();
  loadCheckInPage([this, asked](const QJsonObject& reply) {
    if (activityID() != asked) return;
    showData(reply);
    if (isPlank()) {
      topRecord_ = serverTopRecord();
      middleViewData();
    } else if (vorlaAddActivityModel().progress == kGroupsPerDay) {
      middleViewData();
    }
  });
}

void VLVorlaMyPublicFitnessViewController::showData(const QJsonObject& reply) {
  showCheckInRecord(reply, &VLVorlaAddActivityModel::moneyCount);
  const auto& model = vorlaAddActivityModel();
  // A new cycle chosen after a finished one stands until the server's progress moves on.
  if (model.progress != kGroupsPerDay) newCycleChosen_ = false;
  if (isPlank() && vorlaMyPublicFitnessBehindView_) {
    vorlaMyPublicFitnessBehindView_->setBehindViewData(model.topRecord);
  } else if (isGroupExercise() && vorlaMyPublicFitnessPushUpView_) {
    // Each finished group adds a quarter to the ring, so a progress of 2 gives 0.5.
    vorlaMyPublicFitnessPushUpView_->setPushUpViewData(
        float(model.progress * 0.25), groupSizeText(QString::number(VLServerNumber::count<qint32>(model.numPerGroup))));
  }
}

// Clamped to the range the clock can show, so the best time compared in stopTime, and possibly
// sent again, agrees with the one on the panel.
qint64 VLVorlaMyPublicFitnessViewController::serverTopRecord() const {
  return VLServerNumber::clamped(vorlaAddActivityModel().topRecord, 0,
                                 VLVorlaMyPublicFitnessBehindView::kLongestShownTime);
}

void VLVorlaMyPublicFitnessViewController::middleViewData() {
  showTodayCheckedIn();
  middleView()->vorlaMiddleCollectionView()->reloadData();
}

void VLVorlaMyPublicFitnessViewController::launchCardSendToServer(const QJsonValue& data) {
  // Logged out on "我" meanwhile: no check-in goes out as nobody.
  if (!VLWhetherLoginModel::userWhetherLogin()) return VLActivityPage::presentLogin(*this);
  // The activity is fixed at sending time, since the user may switch exercise before the answer
  // comes.
  const qint64 sent = activityID();
  sendCheckIn(sent, data, {.accepted = [this, sent](const QJsonObject& reply) {
                // An answer for an exercise switched away from is not shown on the new one's panel.
                if (activityID() == sent) {
                  checkInAccepted(reply);
                } else {
                  launchSucceed();
                }
              }});
}

// showData runs before the alerts so that the panel and the texts come from the same reply. A
// plank shows its alert after each accepted check-in, with the day's hundredths rounded to whole
// seconds: 6540 becomes "65". A group exercise returns early until progress reaches kGroupsPerDay.
void VLVorlaMyPublicFitnessViewController::checkInAccepted(const QJsonObject& reply) {
  showData(reply);
  launchSucceed();
  const auto& model = vorlaAddActivityModel();
  if (isPlank()) {
    showResultAlert(alertViewTitle_, QStringLiteral("今日共坚持%1秒%2，为残疾儿童捐赠%3元，感谢您奉献的爱心！")
                                         .arg(QString::asprintf("%.f", model.todayCount / 100.0), exerciseTitle(),
                                              QString::asprintf("%.2f", float(model.money))));
    // Only now, with the server's answer, does the best time move.
    topRecord_ = serverTopRecord();
  } else {
    if (model.progress != kGroupsPerDay) return;
    showResultAlert(QStringLiteral("完成!"), QStringLiteral("今日共完成%1个%2，为残疾儿童捐赠%3元，感谢您奉献的爱心！")
                                                 .arg(VLVorlaAddActivityModel::numberText(model.todayCount),
                                                      exerciseTitle(), QString::asprintf("%.2f", float(model.money))));
  }
  middleViewData();
}

void VLVorlaMyPublicFitnessViewController::share() {
  shareCard(QString::asprintf("我在VorlaApp上通过健身为残疾儿童奉献了%.2f元，你也一起来吧!",
                              float(vorlaAddActivityModel().money)));
}

void VLVorlaMyPublicFitnessViewController::vorlaAddActivityDetail() {
  VLActivityPage::pushActivityDetail(*this, VLVorlaAddActivityRouter::kPublicFitnessActivity,
                                     QStringLiteral("Vorla公益健身"));
}

// Sit-ups and push-ups

qint64 VLVorlaMyPublicFitnessViewController::cycleProgress() const {
  // Clamping keeps an out-of-range server value from passing for an unfinished cycle. Once the
  // user has picked a size for another cycle, a full day reads as 0, so complete sends group 1
  // again.
  const qint64 progress = VLServerNumber::clamped(vorlaAddActivityModel().progress, 0, kGroupsPerDay);
  return newCycleChosen_ && progress == kGroupsPerDay ? 0 : progress;
}

// With progress 2, a server size of 30 and a local choice of 20, this gives 30; with progress 0 it
// gives 20. A server size of zero also falls back to the local choice.
qint64 VLVorlaMyPublicFitnessViewController::groupSizeToSend() const {
  const qint64 progress = cycleProgress();
  const qint64 shown = VLServerNumber::count<qint32>(vorlaAddActivityModel().numPerGroup);
  // Mid-cycle the groups keep the size the server holds for the cycle, whatever this screen last chose.
  if (progress > 0 && progress < kGroupsPerDay && shown > 0) return shown;
  return currentCount_.toLongLong();
}

void VLVorlaMyPublicFitnessViewController::choosePushUpCount() {
  const qint64 progress = cycleProgress();
  if (progress != 0 && progress != kGroupsPerDay) {
    toast(QStringLiteral("请完成当前组数四次，再重新选择组数"));
    return;
  }
  choosePushUpCountSheet_->showInView(actionSheetBackgroundView_.get());
  // The callback runs from clickedButtonAtIndex once a size is picked, so cancelling the sheet
  // starts no new cycle. It reads the progress at that moment, not when the sheet opened.
  choose([this] {
    if (vorlaAddActivityModel().progress == kGroupsPerDay) newCycleChosen_ = true;
  });
}

void VLVorlaMyPublicFitnessViewController::clickedButtonAtIndex(UIActionSheet&, qint64 buttonIndex) {
  // Only indexes 0 to 3 stand for the four sizes; cancel falls outside them and changes nothing.
  if (buttonIndex < 0 || buttonIndex > 3) return;
  const QString size = pushUpArray_.at(buttonIndex);
  vorlaMyPublicFitnessPushUpView_->showGroupSize(groupSizeText(size));
  currentCount_ = size;
  if (chooseCount_) chooseCount_();
}

// Sends the number of the group just done, one above the finished count. A full cycle is refused
// until a new size has been picked, which makes cycleProgress return 0.
void VLVorlaMyPublicFitnessViewController::complete() {
  const qint64 progress = cycleProgress();
  if (progress == kGroupsPerDay) {
    toast(QStringLiteral("请点击右下角按钮，选择组数继续完成"));
    return;
  }
  launchCardSendToServer(VLPostParametersModel::setLaunchCardPushUpData(progress + 1, groupSizeToSend()));
}

// The plank

void VLVorlaMyPublicFitnessViewController::startStep() {
  // A second tap during the countdown or the timing would otherwise start another overlay.
  if (isCountingDown() || isTiming()) return;
  plankCountDown();
}

void VLVorlaMyPublicFitnessViewController::plankCountDown() {
  vorlaMyPublicPlankView_ = std::make_shared<VLVorlaMyPublicPlankView>(view()->bounds());
  view()->addSubview(vorlaMyPublicPlankView_);
  // The callback holds the screen weakly, so a running countdown does not keep it alive.
  vorlaMyPublicPlankView_->countDownAnimation([weak = weakSelf(this)] {
    if (auto self = weak.lock()) self->start();
  });
}

// Called when the countdown ends. The overlay is cleared before the checks, so it goes away even
// when there is no plank panel to time on.
void VLVorlaMyPublicFitnessViewController::start() {
  if (vorlaMyPublicPlankView_) vorlaMyPublicPlankView_->removeFromSuperview();
  vorlaMyPublicPlankView_.reset();
  if (!vorlaMyPublicFitnessBehindView_ || isTiming()) return;
  seconds_ = 0;
  vorlaMyPublicFitnessBehindView_->startTiming();
  stopwatch_.start([this](qint64 hundredths) { runAction(hundredths); });
  setStartButtonTiming(true);
}

// Each tick brings the total elapsed time, not a step, so a late tick loses nothing. Despite its
// name, seconds_ counts hundredths.
void VLVorlaMyPublicFitnessViewController::runAction(qint64 hundredths) {
  seconds_ = hundredths;
  duringTime_ = VLVorlaMyPublicFitnessBehindView::timeText(seconds_);
  vorlaMyPublicFitnessBehindView_->showTime(seconds_);
}

// One button serves both states, so its targets are swapped: while timing, the bottom view's own
// target is removed so that a tap only stops the clock, and afterwards this screen's target goes
// and the start action is restored.
void VLVorlaMyPublicFitnessViewController::setStartButtonTiming(bool timing) {
  auto button = vorlaMyActivityBottonView_->startStepButton();
  button->setTitle(timing ? QStringLiteral("结束") : QStringLiteral("开始计时"), UIControlState::Normal);
  if (!timing) {
    button->removeTarget(this);
    vorlaMyActivityBottonView_->restoreStartAction();
    return;
  }
  button->removeTarget(vorlaMyActivityBottonView_.get());
  button->addTarget(
      this, [this](UIControl&) { stopTime(); }, UIControlEvents::TouchUpInside);
}

void VLVorlaMyPublicFitnessViewController::stopTime() {
  if (!isTiming()) return;
  // Takes the time held by the stopwatch at the stop, which can be later than the last tick shown.
  seconds_ = endTiming();
  // The better of the attempt and the best time the server sent goes up; the server's answer moves the best.
  qint64 value = topRecord_;
  // With a best of 4500, an attempt of 5230 sends 5230 as a beaten record, while one of 3000 sends
  // 4500 with the plain title. The title waits in alertViewTitle_ until checkInAccepted shows it.
  if (topRecord_ == 0) {
    alertViewTitle_ = QStringLiteral("新纪录!");
    value = seconds_;
  } else if (seconds_ > topRecord_) {
    alertViewTitle_ = QStringLiteral("挑战记录成功 !");
    value = seconds_;
  } else {
    alertViewTitle_ = QStringLiteral("完成!");
  }
  launchCardSendToServer(QJsonValue(value));
}

// Abandons the attempt: the held time is ignored and nothing is sent. The countdown is cancelled
// before its overlay goes, so start does not follow later. When neither is running, the call does
// nothing.
void VLVorlaMyPublicFitnessViewController::stopPlank() {
  if (vorlaMyPublicPlankView_) {
    vorlaMyPublicPlankView_->cancelCountDown();
    vorlaMyPublicPlankView_->removeFromSuperview();
    vorlaMyPublicPlankView_.reset();
  }
  if (isTiming()) endTiming();
}

// The stopwatch stops first, so no further tick can overwrite the zero that stopTiming puts on the
// clock. Call it only while the plank panel and its button area exist.
qint64 VLVorlaMyPublicFitnessViewController::endTiming() {
  const qint64 held = stopwatch_.stop();
  vorlaMyPublicFitnessBehindView_->stopTiming();
  setStartButtonTiming(false);
  return held;
}

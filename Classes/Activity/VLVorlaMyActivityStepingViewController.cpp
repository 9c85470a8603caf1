/*
 * Runs a step-counting visit, from the screen's appearance to its disappearance. Appearing resets
 * the count and starts the strip and the detectors; each reported step goes through countStep to
 * the digit counter. The end button calls stopStep, which hands the count to the run screen at
 * once and pops after a delay, while the back button asks first. `visit_`, `counting_` and
 * `handingBack_` decide together whether a late step or a delayed pop still counts.
 */
#include "VLVorlaMyActivityStepingViewController.h"

#include "VLActivityPage.h"
#include "VLVorlaMyActivityStepingBackgrounView.h"
#include "VLVorlaMyActivityViewController.h"
#include "VorlaMyActivityScrollNumView.h"

#include "Activity/Motion/PdMotionDetector.h"
#include "Activity/Motion/PdStepDetector.h"
#include "Foundation/Bundle.h"
#include "Foundation/RunLoop.h"
#include "Foundation/WeakSelf.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "Other/VLScreenClass.h"
#include "UIKit/AnimatedImageView.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIDevice.h"
#include "UIKit/UIFont.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"

namespace {

constexpr double kStepRollTime = 0.1;
constexpr qint32 kRollFromShown = 1;


}  // namespace

// Returns the five digits in reverse order, with leading zeros taking part: 123 is read as 00123
// and becomes 32100. The largest result is 99999.
qint32 VLVorlaMyActivityStepingViewController::convertStepCount(qint32 count) {
  // From 100000 steps on the counter shows the lowest five digits; the count itself goes on.
  const qint32 q0 = (count % 100000) / 10000;
  const qint32 q1 = (count % 10000) / 1000;
  const qint32 q2 = (count % 1000) / 100;
  const qint32 q3 = (count % 100) / 10;
  const qint32 q4 = count % 10;
  return q0 + 10 * q1 + 100 * q2 + 1000 * q3 + 10000 * q4;
}

void VLVorlaMyActivityStepingViewController::viewDidLoad() {
  view()->setBackgroundColor(Qt::white);
  addNavigationItem();
  // "离开" is passed as the cancel title, which has index 0 in UIKit; clickedButtonAtIndex relies on
  // that.
  leaveAlert_ = std::make_shared<UIAlertView>(QStringLiteral("温馨提示"),
                                              QStringLiteral("您确定要离开么？您还没结束计步呢？请先结束计步,再离开"),
                                              std::static_pointer_cast<UIAlertViewDelegate>(sharedSelf(this)),
                                              QStringLiteral("离开"), QStringList{QStringLiteral("留下")});
  leaveAlert_->setTag(kLeaveAlertTag);
  // The order matters: the strip is placed below the counter's frame, and the running figure is
  // added last so that it lies on top of both.
  addScrollDigitView();
  addStepingBackgrounView();
  addGifView();
}

void VLVorlaMyActivityStepingViewController::addNavigationItem() {
  // The back button opens the alert through popVorlaAdd instead of leaving directly.
  VLActivityPage::addBackAndTitle(*this, QStringLiteral("正在计步..."), [this] { popVorlaAdd(); });
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false);
}

void VLVorlaMyActivityStepingViewController::addScrollDigitView() {
  const CGRect screen = VLScreenClass::bounds();
  const CGFloat top = UIApplication::kStatusBarHeight + UINavigationBar::kHeight;
  scrollNumView_ = std::make_shared<VorlaMyActivityScrollNumView>(CGRect(0, top, screen.width(), screen.height() / 4));
  // Five places match the five digits convertStepCount delivers. These fields are set before
  // didConfigFinish, which builds the view from them.
  scrollNumView_->numberCount = 5;
  scrollNumView_->digitColor = VLPalette::kText;
  scrollNumView_->digitFont = UIFont::systemFontOfSize(VLFontScale::kStepDigits);
  scrollNumView_->didConfigFinish();
  view()->addSubview(scrollNumView_);
}

void VLVorlaMyActivityStepingViewController::addStepingBackgrounView() {
  const CGRect screen = VLScreenClass::bounds();
  const CGFloat top = scrollNumView_->frame().bottom() + (VLScreenClass::isShort() ? 0 : 20);
  // Takes all the height left below the counter, down to the screen's lower edge.
  backgroundView_ =
      std::make_shared<VLVorlaMyActivityStepingBackgrounView>(CGRect(0, top, screen.width(), screen.height() - top));
  backgroundView_->setDelegate(
      std::static_pointer_cast<VLVorlaMyActivityStepingBackgrounViewDelegate>(sharedSelf(this)));
  view()->addSubview(backgroundView_);
}

void VLVorlaMyActivityStepingViewController::addGifView() {
  const CGRect screen = VLScreenClass::bounds();
  gifView_ = std::make_shared<AnimatedImageView>(CGRect(0, 0, screen.width() / 3, screen.height() / 3));
  gifView_->setContentMode(UIViewContentMode::ScaleAspectFit);
  gifView_->setCenter(view()->center());
  // If the resource is not found, the view gets empty data instead of the call failing.
  gifView_->setAnimatedImageData(
      Bundle::mainBundle().dataForResource(QStringLiteral("running"), QStringLiteral("gif")).value_or(QByteArray()));
  view()->addSubview(gifView_);
}

void VLVorlaMyActivityStepingViewController::viewWillAppear(bool) {
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false);
  // A new number for each appearance makes blocks and delayed pops from an earlier visit
  // recognisable as outdated.
  ++visit_;
  stepCount_ = 0;
  handingBack_ = false;
  showCount();
  backgroundView_->startScrolling();
  steping();
}

void VLVorlaMyActivityStepingViewController::steping() {
  auto& motion = PdMotionDetector::sharedInstance();
  if (UIDevice::currentDevice().systemVersionNumber() >= 7.0) motion.useM7IfAvailable = true;
  motion.startDetection();
  counting_ = true;
  auto self = weakSelf(this);
  // Copied into the block, so the comparison below is with the visit that started the detection.
  const quint64 visit = visit_;
  // A start while the detector still runs would keep the old block: restart it so the steps come here.
  PdStepDetector::sharedInstance().stopDetection();
  PdStepDetector::sharedInstance().startDetectionWithUpdateBlock([self, visit](const std::optional<NSError>& error) {
    auto screen = self.lock();
    // Drops a step if the screen is gone, the detector reports an error, counting has stopped or
    // the step belongs to an earlier visit.
    if (!screen || error || !screen->counting_ || screen->visit_ != visit) return;
    screen->countStep();
  });
}

void VLVorlaMyActivityStepingViewController::countStep() {
  ++stepCount_;
  showCount();
  // Steps can still arrive between the end tap and the pop. Handing back again keeps the run
  // screen current: with 120 at the tap and two more steps, it ends with 122.
  if (handingBack_) handBack();
}

void VLVorlaMyActivityStepingViewController::showCount() {
  scrollNumView_->setNumber(convertStepCount(stepCount_), kRollFromShown, kStepRollTime);
}

void VLVorlaMyActivityStepingViewController::stopStep() {
  // A second tap during the delay is ignored, so just one pop is scheduled.
  if (!counting_ || handingBack_) return;
  handingBack_ = true;
  handBack();
  auto self = weakSelf(this);
  const quint64 visit = visit_;
  dispatchAfter(kPopDelay, [self, visit] {
    auto screen = self.lock();
    // If the user leaves during the delay, viewWillDisappear clears counting_ and this pop is
    // dropped; if the screen has appeared again since, the visit differs.
    if (screen && screen->visit_ == visit && screen->counting_) screen->pop();
  });
}

// Reached from stopStep and from steps after it, so leaving through the alert without ending first
// passes no count. The run screen is held weakly, and nothing happens when it is gone.
void VLVorlaMyActivityStepingViewController::handBack() {
  auto runScreen = vorlaMyActivityViewController_.lock();
  if (!runScreen) return;
  runScreen->setStepCount(stepCount_);
  runScreen->setWhetherFromStopStepBack(true);
}

void VLVorlaMyActivityStepingViewController::popVorlaAdd() { leaveAlert_->show(); }

void VLVorlaMyActivityStepingViewController::clickedButtonAtIndex(UIAlertView& alertView, qint64 buttonIndex) {
  if (alertView.tag() == kLeaveAlertTag && buttonIndex == 0) pop();
}

void VLVorlaMyActivityStepingViewController::pop() {
  auto navigation = navigationController();
  // Pops only while this screen is on top, so a late request cannot remove another screen.
  if (navigation && navigation->topViewController().get() == this) navigation->popViewControllerAnimated(true);
}

// Also runs when another screen covers this one, so coming back starts a new count from zero.
// Anything meant for the run screen has been passed by handBack before this reset.
void VLVorlaMyActivityStepingViewController::viewWillDisappear(bool) {
  stopDetectors();
  backgroundView_->stopScrolling();
  stepCount_ = 0;
  handingBack_ = false;
}

void VLVorlaMyActivityStepingViewController::stopDetectors() {
  // Cleared first, so a step reported while the detectors stop is no longer counted. Both
  // detectors are shared instances, so this stops them for other users too.
  counting_ = false;
  PdStepDetector::sharedInstance().stopDetection();
  PdMotionDetector::sharedInstance().stopDetection();
}

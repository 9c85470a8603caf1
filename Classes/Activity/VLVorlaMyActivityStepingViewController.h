#pragma once
// "正在计步...", the live step count of the public-welfare run. Each appearance starts at 0 and starts the step
// and motion detectors; every step the step detector reports adds one and rolls on the five-digit counter.
// "结束计步" hands the count back to the run check-in screen and pops half a second later; steps in that half
// second still count and are handed back too. The back button asks first ("离开" pops without handing back,
// "留下" keeps counting). Whichever way the screen goes, the detectors, the location updates the motion detector
// started and the strip's timer stop. One object serves every visit of its run check-in screen.

#include "VLVorlaMyActivityStepingBackgrounViewDelegate.h"

#include "UIKit/UIAlertViewDelegate.h"
#include "UIKit/UIViewController.h"

#include <memory>

class AnimatedImageView;
class UIAlertView;
class VLVorlaMyActivityStepingBackgrounView;
class VLVorlaMyActivityViewController;
class VorlaMyActivityScrollNumView;

class VLVorlaMyActivityStepingViewController : public UIViewController,
                                               public VLVorlaMyActivityStepingBackgrounViewDelegate,
                                               public UIAlertViewDelegate {
public:
  static constexpr qint64 kLeaveAlertTag = 123;
  static constexpr double kPopDelay = 0.5;

  void setVorlaMyActivityViewController(std::weak_ptr<VLVorlaMyActivityViewController> screen) {
    vorlaMyActivityViewController_ = std::move(screen);
  }

  // The five lowest decimal digits reversed, so that the counter (units leftmost) reads as usual.
  static qint32 convertStepCount(qint32 count);

  void steping();
  void popVorlaAdd();
  void pop();

  qint32 stepCount() const { return stepCount_; }
  bool isCounting() const { return counting_; }
  std::shared_ptr<VLVorlaMyActivityStepingBackgrounView> backgroundView() const { return backgroundView_; }
  std::shared_ptr<UIAlertView> leaveAlert() const { return leaveAlert_; }

  // VLVorlaMyActivityStepingBackgrounViewDelegate:
  void stopStep() override;
  // UIAlertViewDelegate:
  void clickedButtonAtIndex(UIAlertView& alertView, qint64 buttonIndex) override;

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("VLVorlaMyActivityStepingViewController"); }

private:
  friend class VLVorlaMyActivityStepingViewControllerTestAPI;
  std::shared_ptr<VorlaMyActivityScrollNumView> scrollNumView() const { return scrollNumView_; }
  void addNavigationItem();
  void addScrollDigitView();
  void addStepingBackgrounView();
  void addGifView();
  void countStep();
  void showCount();
  void handBack();
  void stopDetectors();

  std::weak_ptr<VLVorlaMyActivityViewController> vorlaMyActivityViewController_;
  qint32 stepCount_ = 0;
  bool counting_ = false;
  // Set by "结束计步" until the screen goes: later steps are handed back as well.
  bool handingBack_ = false;
  // Counts visits, so a step or a pop queued in one visit is dropped in the next.
  quint64 visit_ = 0;
  std::shared_ptr<VorlaMyActivityScrollNumView> scrollNumView_;
  std::shared_ptr<VLVorlaMyActivityStepingBackgrounView> backgroundView_;
  std::shared_ptr<AnimatedImageView> gifView_;
  std::shared_ptr<UIAlertView> leaveAlert_;
};

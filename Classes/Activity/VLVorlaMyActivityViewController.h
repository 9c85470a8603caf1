#pragma once
// "我的公益跑", the check-in screen of the public-welfare run (activity 11): the check-in head, the week strip,
// today's steps with the run's totals and the start panel, filled from the check-in page. "开始计步" pushes the
// stepping screen (one object for every visit); when it hands steps back, the next appearance sends them once
// as today's check-in. An accepted check-in refreshes the screen from the answer, shows the result alert with
// "分享" and tells the delegate launchSucceed. Steps whose request failed are kept and go with the next
// check-in, so a lost connection loses no walk.

#include "VLVorlaCheckInViewController.h"
#include "VLVorlaMyActivityBehindViewDelegate.h"
#include "VLVorlaMyActivityBottonViewDelegate.h"

#include <memory>

class VLVorlaMyActivityBehindView;
class VLVorlaMyActivityBottonView;
class VLVorlaMyActivityStepingViewController;

class VLVorlaMyActivityViewController : public VLVorlaCheckInViewController,
                                        public VLVorlaMyActivityBehindViewDelegate,
                                        public VLVorlaMyActivityBottonViewDelegate {
public:
  // Set by the stepping screen when the user ends a visit.
  qint32 stepCount() const { return stepCount_; }
  void setStepCount(qint32 count) { stepCount_ = count; }
  bool whetherFromStopStepBack() const { return whetherFromStopStepBack_; }
  void setWhetherFromStopStepBack(bool back) { whetherFromStopStepBack_ = back; }
  // Steps of failed requests of the user of the moment, waiting for that user's next check-in.
  qint64 unsentStepCount() const;

  std::shared_ptr<VLVorlaMyActivityStepingViewController> stepingViewController() const {
    return stepingViewController_;
  }
  std::shared_ptr<VLVorlaMyActivityBehindView> behindView() const { return vorlaMyActivityBehindView_; }
  std::shared_ptr<VLVorlaMyActivityBottonView> bottomView() const { return vorlaMyActivityBottonView_; }

  void loadMyPublicRun();
  void showData(const QJsonObject& reply);
  void launchCardSendToServer(qint64 steps);

  // VLVorlaMyActivityBottonViewDelegate:
  void startStep() override;
  // VLVorlaMyActivityBehindViewDelegate:
  void share() override;

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  QString className() const override { return QStringLiteral("VLVorlaMyActivityViewController"); }

private:
  void addRunPanels();
  void fitShortScreen();
  void checkInAccepted(const QJsonObject& reply);

  qint32 stepCount_ = 0;
  bool whetherFromStopStepBack_ = false;
  // Who was logged in when the steps began: steps counted before a logout stay that user's.
  qint64 stepsOwner_ = -1;
  std::shared_ptr<VLVorlaMyActivityStepingViewController> stepingViewController_;
  std::shared_ptr<VLVorlaMyActivityBehindView> vorlaMyActivityBehindView_;
  std::shared_ptr<VLVorlaMyActivityBottonView> vorlaMyActivityBottonView_;
};

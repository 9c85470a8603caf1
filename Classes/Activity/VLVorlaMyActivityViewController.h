#pragma once
// "我的公益跑", the check-in screen of the public-welfare run (activity 11): the check-in head, the week strip,
// today's steps with the run's totals and the start panel, filled from the check-in page. "开始计步" pushes the
// stepping screen (one object for every visit); when it hands steps back, the next appearance sends them once
// as today's check-in. An accepted check-in refreshes the screen from the answer, shows the result alert with
// "分享" and tells the delegate launchSucceed. Steps whose request failed are kept and go with the next
// check-in, so a lost connection loses no walk.

#include "VLVorlaAddActivityModel.h"
#include "VLVorlaLaunchSucceedDelegate.h"
#include "VLVorlaMyActivityBehindViewDelegate.h"
#include "VLVorlaMyActivityBottonViewDelegate.h"
#include "VLVorlaMyPublicFitnessAlterViewDelegate.h"

#include "UIKit/UIViewController.h"

#include <QJsonObject>
#include <memory>

class VLVorlaMyActivityBehindView;
class VLVorlaMyActivityBottonView;
class VLVorlaMyActivityHeadView;
class VLVorlaMyActivityMiddleView;
class VLVorlaMyActivityStepingViewController;
class VLVorlaMyPublicFitnessAlterView;

class VLVorlaMyActivityViewController : public UIViewController,
                                        public VLVorlaMyActivityBehindViewDelegate,
                                        public VLVorlaMyActivityBottonViewDelegate,
                                        public VLVorlaMyPublicFitnessAlterViewDelegate {
public:
  qint64 activityID() const { return activityID_; }
  void setActivityID(qint64 activityID) { activityID_ = activityID; }
  QString activityName() const { return activityName_; }
  void setActivityName(const QString& activityName) { activityName_ = activityName; }
  bool whetherFromActivityDetailEnter() const { return whetherFromActivityDetailEnter_; }
  void setWhetherFromActivityDetailEnter(bool fromDetail) { whetherFromActivityDetailEnter_ = fromDetail; }
  std::weak_ptr<VLVorlaLaunchSucceedDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VLVorlaLaunchSucceedDelegate> delegate) { delegate_ = std::move(delegate); }

  // Set by the stepping screen when the user ends a visit.
  qint32 stepCount() const { return stepCount_; }
  void setStepCount(qint32 count) { stepCount_ = count; }
  bool whetherFromStopStepBack() const { return whetherFromStopStepBack_; }
  void setWhetherFromStopStepBack(bool back) { whetherFromStopStepBack_ = back; }
  // Steps of failed requests of the user of the moment, waiting for that user's next check-in.
  qint64 unsentStepCount() const;

  const VLVorlaAddActivityModel& vorlaAddActivityModel() const { return vorlaAddActivityModel_; }
  std::shared_ptr<VLVorlaMyActivityStepingViewController> stepingViewController() const {
    return stepingViewController_;
  }
  std::shared_ptr<VLVorlaMyActivityHeadView> headView() const { return vorlaMyActivityHeadView_; }
  std::shared_ptr<VLVorlaMyActivityMiddleView> middleView() const { return vorlaMyActivityMiddleView_; }
  std::shared_ptr<VLVorlaMyActivityBehindView> behindView() const { return vorlaMyActivityBehindView_; }
  std::shared_ptr<VLVorlaMyActivityBottonView> bottomView() const { return vorlaMyActivityBottonView_; }
  std::shared_ptr<VLVorlaMyPublicFitnessAlterView> challengeResultalterView() const {
    return challengeResultalterView_;
  }

  void loadMyPublicRun();
  void showData(const QJsonObject& reply);
  void launchCardSendToServer(qint64 steps);
  void launchSucceed();
  void popVorlaAdd();
  void vorlaAddActivityDetail();

  // VLVorlaMyActivityBottonViewDelegate:
  void startStep() override;
  // VLVorlaMyActivityBehindViewDelegate:
  void share() override;
  // VLVorlaMyPublicFitnessAlterViewDelegate:
  void didClickButtonAtIndex(quint64 index) override;

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  QString className() const override { return QStringLiteral("VLVorlaMyActivityViewController"); }

private:
  void addNavigationItem();
  void addCheckInViews();
  void iphoneAdjustment();
  void checkInAccepted(const QJsonObject& reply);
  void toast(const QString& text);

  qint64 activityID_ = 0;
  QString activityName_;
  bool whetherFromActivityDetailEnter_ = false;
  std::weak_ptr<VLVorlaLaunchSucceedDelegate> delegate_;
  qint32 stepCount_ = 0;
  bool whetherFromStopStepBack_ = false;
  // Who was logged in when the steps began: steps counted before a logout stay that user's.
  qint64 stepsOwner_ = -1;
  VLVorlaAddActivityModel vorlaAddActivityModel_;
  std::shared_ptr<VLVorlaMyActivityStepingViewController> stepingViewController_;
  std::shared_ptr<VLVorlaMyActivityHeadView> vorlaMyActivityHeadView_;
  std::shared_ptr<VLVorlaMyActivityMiddleView> vorlaMyActivityMiddleView_;
  std::shared_ptr<VLVorlaMyActivityBehindView> vorlaMyActivityBehindView_;
  std::shared_ptr<VLVorlaMyActivityBottonView> vorlaMyActivityBottonView_;
  std::shared_ptr<VLVorlaMyPublicFitnessAlterView> challengeResultalterView_;
};

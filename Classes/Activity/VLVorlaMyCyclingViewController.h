#pragma once
// "我的骑行", the check-in screen of cycling (activity 12): the check-in head, the week strip and the cycling
// panel, filled from the check-in page. The user types the kilometres cycled; the day's total (the server's
// figure for today, what this screen has sent and not yet heard back, and the new entry) may not pass 80 km.
// Only a positive number is sent, only for a logged-in user (anyone else meets the login screen). An accepted
// check-in refreshes the screen, shows the result alert with "分享" and tells the delegate launchSucceed.
// The screen moves up with the keyboard and back down when it hides.

#include "VLVorlaAddActivityModel.h"
#include "VLVorlaLaunchSucceedDelegate.h"
#include "VLVorlaMyCyclingViewDelegate.h"
#include "VLVorlaMyPublicFitnessAlterViewDelegate.h"

#include "Foundation/Subscription.h"
#include "UIKit/UIViewController.h"

#include <QDate>
#include <QJsonObject>
#include <memory>
#include <optional>
#include <vector>

struct Notification;
class UITapGestureRecognizer;
class VLVorlaMyActivityHeadView;
class VLVorlaMyActivityMiddleView;
class VLVorlaMyCyclingView;
class VLVorlaMyPublicFitnessAlterView;

class VLVorlaMyCyclingViewController : public UIViewController,
                                       public VLVorlaMyCyclingViewDelegate,
                                       public VLVorlaMyPublicFitnessAlterViewDelegate {
public:
  static constexpr double kDailyLimit = 80.0;

  qint64 activityID() const { return activityID_; }
  void setActivityID(qint64 activityID) { activityID_ = activityID; }
  QString activityName() const { return activityName_; }
  void setActivityName(const QString& activityName) { activityName_ = activityName; }
  bool whetherFromActivityDetailEnter() const { return whetherFromActivityDetailEnter_; }
  void setWhetherFromActivityDetailEnter(bool fromDetail) { whetherFromActivityDetailEnter_ = fromDetail; }
  std::weak_ptr<VLVorlaLaunchSucceedDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VLVorlaLaunchSucceedDelegate> delegate) { delegate_ = std::move(delegate); }

  const VLVorlaAddActivityModel& vorlaAddActivityModel() const { return vorlaAddActivityModel_; }
  double todayTotalMileageCount() const { return todayTotalMileageCount_; }
  std::shared_ptr<VLVorlaMyActivityHeadView> headView() const { return vorlaMyActivityHeadView_; }
  std::shared_ptr<VLVorlaMyActivityMiddleView> middleView() const { return vorlaMyActivityMiddleView_; }
  std::shared_ptr<VLVorlaMyCyclingView> cyclingView() const { return vorlaMyCyclingView_; }
  std::shared_ptr<VLVorlaMyPublicFitnessAlterView> challengeResultalterView() const {
    return challengeResultalterView_;
  }

  void loadMyCyclingData();
  void showData(const QJsonObject& reply);
  void popVorlaAdd();
  void vorlaAddActivityDetail();
  void tapKeyDown();

  // VLVorlaMyCyclingViewDelegate:
  void submit() override;
  void share() override;
  // VLVorlaMyPublicFitnessAlterViewDelegate:
  void didClickButtonAtIndex(quint64 index) override;

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("VLVorlaMyCyclingViewController"); }

private:
  void addNavigationItem();
  void addCheckInViews();
  void fitShortScreen();
  // A distance the server may take: a positive number, or a message saying why not.
  std::optional<double> typedMileage();
  void send(double mileage);
  void checkInAccepted(const QJsonObject& reply);
  void keyUp(const Notification& notification);
  void keyDown(const Notification& notification);
  void toast(const QString& text);

  qint64 activityID_ = 0;
  QString activityName_;
  bool whetherFromActivityDetailEnter_ = false;
  std::weak_ptr<VLVorlaLaunchSucceedDelegate> delegate_;
  VLVorlaAddActivityModel vorlaAddActivityModel_;
  // The day the server's figure for today belongs to; invalid before the first reply.
  QDate recordDay_;
  // Kilometres sent and not yet answered: they count against the limit until the server has them.
  double pendingMileage_ = 0;
  double todayTotalMileageCount_ = 0;
  std::shared_ptr<VLVorlaMyActivityHeadView> vorlaMyActivityHeadView_;
  std::shared_ptr<VLVorlaMyActivityMiddleView> vorlaMyActivityMiddleView_;
  std::shared_ptr<VLVorlaMyCyclingView> vorlaMyCyclingView_;
  std::shared_ptr<UITapGestureRecognizer> tapKeydown_;
  std::shared_ptr<VLVorlaMyPublicFitnessAlterView> challengeResultalterView_;
  std::vector<Subscription> keyboardSubscriptions_;
};

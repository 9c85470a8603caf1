#pragma once
// What the run, cycling and public-fitness check-in screens share: the activity they show and where they were
// opened from, the grey page with the back button, the title and "详情", the check-in head over the week strip,
// the check-in page and the check-in requests with their toasts (0.45 of the screen height off the middle), the
// result alert whose "分享" shares the day's card, and the delegate told of an accepted check-in. Each screen
// adds its own panel and says what its check-in sends and how its answer shows.

#include "VLVorlaAddActivityModel.h"
#include "VLVorlaLaunchSucceedDelegate.h"
#include "VLVorlaMyPublicFitnessAlterViewDelegate.h"

#include "Other/VLRequestSender.h"
#include "UIKit/UIViewController.h"

#include <QJsonObject>
#include <QJsonValue>
#include <functional>
#include <memory>

class VLVorlaMyActivityHeadView;
class VLVorlaMyActivityMiddleView;
class VLVorlaMyPublicFitnessAlterView;

class VLVorlaCheckInViewController : public UIViewController, public VLVorlaMyPublicFitnessAlterViewDelegate {
public:
  static constexpr double kToastOffset = 0.45;

  qint64 activityID() const { return activityID_; }
  void setActivityID(qint64 activityID) { activityID_ = activityID; }
  QString activityName() const { return activityName_; }
  void setActivityName(const QString& activityName) { activityName_ = activityName; }
  bool whetherFromActivityDetailEnter() const { return whetherFromActivityDetailEnter_; }
  void setWhetherFromActivityDetailEnter(bool fromDetail) { whetherFromActivityDetailEnter_ = fromDetail; }
  std::weak_ptr<VLVorlaLaunchSucceedDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VLVorlaLaunchSucceedDelegate> delegate) { delegate_ = std::move(delegate); }
  const VLVorlaAddActivityModel& vorlaAddActivityModel() const { return vorlaAddActivityModel_; }
  std::shared_ptr<VLVorlaMyActivityHeadView> headView() const { return vorlaMyActivityHeadView_; }
  std::shared_ptr<VLVorlaMyActivityMiddleView> middleView() const { return vorlaMyActivityMiddleView_; }
  std::shared_ptr<VLVorlaMyPublicFitnessAlterView> challengeResultalterView() const {
    return challengeResultalterView_;
  }

  void launchSucceed();
  void popVorlaAdd();
  virtual void vorlaAddActivityDetail();
  // Shares the day's card; without a network only the toast.
  virtual void share() = 0;

  // VLVorlaMyPublicFitnessAlterViewDelegate: "分享".
  void didClickButtonAtIndex(quint64 index) override;
  // UIViewController:
  void viewWillAppear(bool animated) override;

protected:
  // What a check-in's answer does besides its toasts.
  struct CheckInHandlers {
    std::function<void(const QJsonObject& reply)> accepted;
    std::function<void()> failed;    // before the network toast
    std::function<void()> answered;  // before any outcome, whatever it is
  };

  // The grey page and its navigation bar.
  void setUpPage(const QString& title, double detailFontSize);
  // The head at the top of the page, `headShare` of the screen high, over the week strip.
  void addHeadAndWeekStrip(CGFloat headShare);
  // The head and the week strip of a short screen, taller and closer.
  void fitHeadAndWeekStripToShortScreen();
  void loadCheckInPage(std::function<void(const QJsonObject& reply)> loaded);
  // Keeps the page's record and shows it in the head and the week strip; the head shows `donation`.
  void showCheckInRecord(const QJsonObject& reply, double VLVorlaAddActivityModel::*donation);
  // "打卡" shows on the week strip once today is checked in.
  void showTodayCheckedIn();
  void clearWeekStrip();
  void sendCheckIn(qint64 activityID, const QJsonValue& data, CheckInHandlers handlers);
  void showResultAlert(const QString& title, const QString& message);
  void shareCard(const QString& title);
  void toast(const QString& text) const { requests_.toast(text); }

private:
  qint64 activityID_ = 0;
  QString activityName_;
  bool whetherFromActivityDetailEnter_ = false;
  std::weak_ptr<VLVorlaLaunchSucceedDelegate> delegate_;
  VLVorlaAddActivityModel vorlaAddActivityModel_;
  std::shared_ptr<VLVorlaMyActivityHeadView> vorlaMyActivityHeadView_;
  std::shared_ptr<VLVorlaMyActivityMiddleView> vorlaMyActivityMiddleView_;
  std::shared_ptr<VLVorlaMyPublicFitnessAlterView> challengeResultalterView_;
  VLRequestSender requests_{this, kToastOffset};
};

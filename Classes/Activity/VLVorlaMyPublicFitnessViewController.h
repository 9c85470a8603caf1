#pragma once
// "Vorla公益健身", the check-in screen of public fitness (activity 16), showing one of its exercises at a time:
// 13 plank, 14 sit-ups, 15 push-ups, picked in the pull-down list under the title. For the exercise shown it
// loads the check-in record into the head, the week strip and the exercise's panel, uploads each result as a
// check-in, shows the result alert and shares the day's card.
//
// Plank: "开始计时" runs a 3-2-1 countdown, then a stopwatch of elapsed clock time; "结束" sends the better of
// the attempt and the best time the server last sent, and only the server's answer raises the best time.
// Sit-ups and push-ups: four groups make a day; "完成" sends the group's number in the cycle and its size. A
// size may be chosen at the start of a cycle (progress 0) or after its fourth group, which begins a new cycle;
// in the middle of a cycle the size sent is the one the server shows.
//
// Switching the exercise or leaving the screen stops a countdown or a timing under way; the attempt is dropped.
// Exercises are told apart by activity id; a reply for an exercise no longer shown is not applied.

#include "VLVorlaCheckInViewController.h"
#include "VLVorlaMyActivityBottonViewDelegate.h"
#include "VLVorlaMyPublicFitnessBehindViewDelegate.h"
#include "VLVorlaMyPublicFitnessPushUpViewDelegate.h"
#include "VLVorlaPlankStopwatch.h"

#include "UIKit/UIActionSheetDelegate.h"

#include <QStringList>
#include <functional>
#include <memory>

class UIActionSheet;
class UIButton;
class UIImageView;
class VLVorlaMyActivityBottonView;
class VLVorlaMyPublicFitnessBehindView;
class VLVorlaMyPublicFitnessPullDownTableView;
class VLVorlaMyPublicFitnessPushUpView;
class VLVorlaMyPublicPlankView;

class VLVorlaMyPublicFitnessViewController : public VLVorlaCheckInViewController,
                                             public VLVorlaMyActivityBottonViewDelegate,
                                             public VLVorlaMyPublicFitnessBehindViewDelegate,
                                             public VLVorlaMyPublicFitnessPushUpViewDelegate,
                                             public UIActionSheetDelegate {
public:
  static constexpr qint64 kPlankActivity = 13;
  static constexpr qint64 kSitUpActivity = 14;
  static constexpr qint64 kPushUpActivity = 15;
  static constexpr int kGroupsPerDay = 4;

  qint64 topRecord() const { return topRecord_; }
  QString currentCount() const { return currentCount_; }
  bool whetherPull() const { return whetherPull_; }
  // The plank's state: a countdown over the screen, or a timing under way.
  bool isCountingDown() const { return vorlaMyPublicPlankView_ != nullptr; }
  bool isTiming() const { return stopwatch_.isRunning(); }
  qint64 seconds() const { return seconds_; }
  QString duringTime() const { return duringTime_; }

  std::shared_ptr<UIButton> titleButton() const { return titleButton_; }
  std::shared_ptr<VLVorlaMyPublicFitnessBehindView> behindView() const { return vorlaMyPublicFitnessBehindView_; }
  std::shared_ptr<VLVorlaMyActivityBottonView> bottomView() const { return vorlaMyActivityBottonView_; }
  std::shared_ptr<VLVorlaMyPublicFitnessPushUpView> pushUpView() const { return vorlaMyPublicFitnessPushUpView_; }
  std::shared_ptr<UIActionSheet> choosePushUpCountSheet() const { return choosePushUpCountSheet_; }
  std::shared_ptr<VLVorlaMyPublicFitnessPullDownTableView> pullDownTableView() const { return pullDownTableView_; }

  void pullDown();
  void selectFitness(const QString& title);
  void loadMyPublicFitness();
  void showData(const QJsonObject& reply);
  void middleViewData();
  // The server's best plank time, held to what the labels can show.
  qint64 serverTopRecord() const;
  void launchCardSendToServer(const QJsonValue& data);
  void choose(std::function<void()> block) { chooseCount_ = std::move(block); }
  // The plank: "结束".
  void stopTime();
  // The detail page of public fitness, whichever exercise is shown.
  void vorlaAddActivityDetail() override;

  // VLVorlaMyActivityBottonViewDelegate: "开始计时" starts the countdown.
  void startStep() override;
  // VLVorlaMyPublicFitnessBehindViewDelegate:
  void share() override;
  // VLVorlaMyPublicFitnessPushUpViewDelegate:
  void choosePushUpCount() override;
  void complete() override;
  // UIActionSheetDelegate:
  void clickedButtonAtIndex(UIActionSheet& actionSheet, qint64 buttonIndex) override;

  // UIViewController:
  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("VLVorlaMyPublicFitnessViewController"); }

private:
  friend class VLVorlaMyPublicFitnessViewControllerTestAPI;
  std::shared_ptr<VLVorlaMyPublicPlankView> plankView() const { return vorlaMyPublicPlankView_; }
  bool isPlank() const { return activityID() == kPlankActivity; }
  bool isGroupExercise() const { return activityID() == kSitUpActivity || activityID() == kPushUpActivity; }
  QString exerciseTitle() const;
  // The progress the next group counts from: 0 once a size was chosen after a finished cycle.
  qint64 cycleProgress() const;
  qint64 groupSizeToSend() const;

  void addTitleButton();
  void addCorrespondenceView();
  void addExercisePanel();
  void removeExercisePanels();
  void addPanel(const std::shared_ptr<UIView>& panel);
  void addBehindView();
  void layOutStartButton();
  void addBottomView();
  void addPushUpView();
  void addActionSheet();
  void addPullDownTableView();
  void iphoneAdjustment();
  void closePullDown();

  void plankCountDown();
  void start();
  void runAction(qint64 hundredths);
  // Ends a countdown or a timing without sending anything.
  void stopPlank();
  // Stops the stopwatch and puts the face and the start button at rest; the time held.
  qint64 endTiming();
  void setStartButtonTiming(bool timing);

  void checkInAccepted(const QJsonObject& reply);

  std::function<void()> chooseCount_;
  qint64 topRecord_ = 0;
  QStringList pushUpArray_;
  QString currentCount_ = QStringLiteral("20");
  // A size was chosen after the server's fourth group: the next "完成" begins a new cycle.
  bool newCycleChosen_ = false;
  VLVorlaPlankStopwatch stopwatch_;
  qint64 seconds_ = 0;
  QString duringTime_;
  QString alertViewTitle_;
  bool whetherPull_ = false;

  std::shared_ptr<UIButton> titleButton_;
  std::shared_ptr<UIImageView> titleImageView_;
  std::shared_ptr<VLVorlaMyPublicFitnessBehindView> vorlaMyPublicFitnessBehindView_;
  std::shared_ptr<VLVorlaMyActivityBottonView> vorlaMyActivityBottonView_;
  std::shared_ptr<VLVorlaMyPublicPlankView> vorlaMyPublicPlankView_;
  std::shared_ptr<VLVorlaMyPublicFitnessPushUpView> vorlaMyPublicFitnessPushUpView_;
  std::shared_ptr<UIActionSheet> choosePushUpCountSheet_;
  std::shared_ptr<UIView> actionSheetBackgroundView_;
  std::shared_ptr<VLVorlaMyPublicFitnessPullDownTableView> pullDownTableView_;
};

#pragma once
// One activity: its picture, a row with title, participants, place and time, a row with the introduction, and
// below them the sign-up button ("立即报名"). Signing up needs a login (the login screen is presented; after a
// login the page pops). A first sign-up of a user whose height is unknown asks for height and weight; they
// enter the session only once the server has accepted them. A short confirmation then leads to the activity's
// check-in screen (VLVorlaAddActivityRouter) and the opener's `apply` block hears YES. Opened from a banner
// (offLineActivity) the page has no button; opened from a check-in screen (whetherApplySucceed) it reads "已报名".

#include "VLVorlaAddMainModel.h"
#include "VLVorlaAddPersonInfoViewDelegate.h"

#include "Account/VLRegisterAndLoginDelegate.h"
#include "Foundation/Subscription.h"
#include "Other/VLRequestSender.h"
#include "UIKit/UITableViewDataSource.h"
#include "UIKit/UITableViewDelegate.h"
#include "UIKit/UIViewController.h"

#include <QJsonValue>
#include <functional>
#include <memory>

class UIButton;
class UIImageView;
class UITableView;
class VLVorlaAddActivityDetailApplySucceedView;
class VLVorlaAddPersonInfoView;

class VLVorlaAddActivityDetailViewController : public UIViewController,
                                               public UITableViewDataSource,
                                               public UITableViewDelegate,
                                               public VLVorlaAddPersonInfoViewDelegate,
                                               public VLRegisterAndLoginDelegate {
public:
  static constexpr double kAnimationSeconds = 0.5;

  qint64 activityID() const { return activityID_; }
  void setActivityID(qint64 activityID) { activityID_ = activityID; }
  QString activityName() const { return activityName_; }
  void setActivityName(const QString& activityName) { activityName_ = activityName; }
  bool offLineActivity() const { return offLineActivity_; }
  void setOffLineActivity(bool offLine) { offLineActivity_ = offLine; }
  bool whetherApplySucceed() const { return whetherApplySucceed_; }
  void setWhetherApplySucceed(bool succeeded) { whetherApplySucceed_ = succeeded; }
  void apply(std::function<void(bool)> applySucceed) { applySucceed_ = std::move(applySucceed); }

  const VLVorlaAddMainModel& activity() const { return activity_; }
  std::shared_ptr<UITableView> tableView() const { return tableView_; }
  std::shared_ptr<VLVorlaAddActivityDetailApplySucceedView> applySucceedView() const { return applySucceedView_; }

  void loadActivityDatail();
  void participant();
  void inputUserInfoAlertView();
  void activityApplySucceedView();
  void applySucceedAnimation();
  void enterActivityPage();
  void sure();
  void popVorlaAdd();
  void DidChangeStatusBarFrame();

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  QString className() const override { return QStringLiteral("VLVorlaAddActivityDetailViewController"); }

  // UITableViewDataSource:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override { return 2; }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, qint64 section) override { return 10; }

  // VLVorlaAddPersonInfoViewDelegate:
  void didClickButtonAtIndex(qint64 index) override;
  // VLRegisterAndLoginDelegate:
  void getLogin() override;

private:
  friend class VLVorlaAddActivityDetailViewControllerTestAPI;
  std::shared_ptr<UIButton> participantButton() const { return participantButton_; }
  std::shared_ptr<VLVorlaAddPersonInfoView> personInfoView() const { return personInfoView_; }

  void addNavigationItem();
  void addTableView();
  void addTableViewHead();
  void addParticipantButton();
  void markJoined();
  void showActivity(const QJsonObject& reply);
  void joinAnswered(const QJsonObject& reply);
  void bodyInfoAnswered(const QJsonObject& reply, qint64 height, qint64 weight);
  // Row 1's height for the current record, measured as the row lays it out.
  CGFloat introductionHeight();

  qint64 activityID_ = 0;
  QString activityName_;
  bool offLineActivity_ = false;
  bool whetherApplySucceed_ = false;
  std::function<void(bool)> applySucceed_;
  VLVorlaAddMainModel activity_;
  std::shared_ptr<UITableView> tableView_;
  std::shared_ptr<UIImageView> headImageView_;
  std::shared_ptr<UIButton> participantButton_;
  std::shared_ptr<VLVorlaAddPersonInfoView> personInfoView_;
  std::shared_ptr<VLVorlaAddActivityDetailApplySucceedView> applySucceedView_;
  Subscription statusBarSubscription_;
  Subscription enterActivityPage_;
  VLRequestSender requests_{this};
};

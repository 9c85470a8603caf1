#pragma once
// "我的骑行", the check-in screen of cycling (activity 12): the check-in head, the week strip and the cycling
// panel, filled from the check-in page. The user types the kilometres cycled; the day's total (the server's
// figure for today, what this screen has sent and not yet heard back, and the new entry) may not pass 80 km.
// Only a positive number is sent, only for a logged-in user (anyone else meets the login screen). An accepted
// check-in refreshes the screen, shows the result alert with "分享" and tells the delegate launchSucceed.
// The screen moves up with the keyboard and back down when it hides.

#include "VLVorlaCheckInViewController.h"
#include "VLVorlaMyCyclingViewDelegate.h"

#include "Foundation/Subscription.h"

#include <QDate>
#include <memory>
#include <optional>
#include <vector>

struct Notification;
class UITapGestureRecognizer;
class VLVorlaMyCyclingView;

class VLVorlaMyCyclingViewController : public VLVorlaCheckInViewController, public VLVorlaMyCyclingViewDelegate {
public:
  static constexpr double kDailyLimit = 80.0;

  double todayTotalMileageCount() const { return todayTotalMileageCount_; }

  void loadMyCyclingData();
  void showData(const QJsonObject& reply);
  void tapKeyDown();

  // VLVorlaMyCyclingViewDelegate:
  void submit() override;
  void share() override;

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("VLVorlaMyCyclingViewController"); }

private:
  friend class VLVorlaMyCyclingViewControllerTestAPI;
  std::shared_ptr<VLVorlaMyCyclingView> cyclingView() const { return vorlaMyCyclingView_; }

  void addCyclingPanel();
  void fitShortScreen();
  // A distance the server may take: a positive number, or a message saying why not.
  std::optional<double> typedMileage();
  void send(double mileage);
  void checkInAccepted(const QJsonObject& reply);
  void keyUp(const Notification& notification);
  void keyDown(const Notification& notification);

  // The day the server's figure for today belongs to; invalid before the first reply.
  QDate recordDay_;
  // Kilometres sent and not yet answered: they count against the limit until the server has them.
  double pendingMileage_ = 0;
  double todayTotalMileageCount_ = 0;
  std::shared_ptr<VLVorlaMyCyclingView> vorlaMyCyclingView_;
  std::shared_ptr<UITapGestureRecognizer> tapKeydown_;
  std::vector<Subscription> keyboardSubscriptions_;
};

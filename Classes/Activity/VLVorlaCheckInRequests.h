#pragma once
// What every check-in screen asks of the server, under the shorter base: the check-in page
// ("/activity/activityPage/<activity>/<user>"), the check-in ("/activity/launch", accepted when "launchResult"
// is non-zero), and the share of the day's card (link "/activity/shareLauchCardInfo/<activity>/<user>", recorded
// with "/activity/recordShareLaunchCardInfo/<activity>/<user>" after a successful share made once today's
// check-in was done). The user is the session's at the moment of the call. Toasts of these requests stand 0.45
// of the screen height off the middle, those of the share 0.375.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <functional>
#include <memory>

class UIViewController;

class VLVorlaCheckInRequests {
public:
  static constexpr double kToastOffset = 0.45;
  static constexpr double kShareToastOffset = 0.375;

  using Reply = std::function<void(const QJsonObject& reply)>;
  using Outcome = std::function<void()>;

  VLVorlaCheckInRequests() = delete;

  // A reply that is not a dictionary counts as failed.
  static void loadPage(qint64 activityId, Reply loaded, Outcome failed);
  static void launch(qint64 activityId, const QJsonValue& data, Reply accepted, Outcome refused, Outcome failed);
  static QString shareLink(qint64 activityId);
  // Opens the share sheet for the day's card with `title`; without a network only the toast.
  static void share(const std::shared_ptr<UIViewController>& screen, qint64 activityId, const QString& title,
                    bool todayCheckedIn);
};

#pragma once
// What every check-in screen asks of the server, under the shorter base: the check-in page
// ("/activity/activityPage/<activity>/<user>"), the check-in ("/activity/launch", accepted when "launchResult"
// is non-zero), and the share of the day's card (link "/activity/shareLauchCardInfo/<activity>/<user>", recorded
// with "/activity/recordShareLaunchCardInfo/<activity>/<user>" after a successful share made once today's
// check-in was done). The user is the session's at the moment of the call. The requests are made on the
// screen's sender, which judges and toasts them; the share's own toast stands at VLToast::kOffset.

#include "Other/VLRequest.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <memory>

class UIViewController;
class VLRequestSender;

class VLVorlaCheckInRequests {
public:
  VLVorlaCheckInRequests() = delete;

  // Accepts every dictionary.
  static VLRequest page(VLRequestSender& sender, qint64 activityId);
  // Accepts every dictionary: whether the check-in was taken is launched(reply).
  static VLRequest launch(VLRequestSender& sender, qint64 activityId, const QJsonValue& data);
  static bool launched(const QJsonObject& reply);
  static QString shareLink(qint64 activityId);
  // Opens the share sheet for the day's card with `title`; without a network only the toast.
  static void share(const std::shared_ptr<UIViewController>& screen, qint64 activityId, const QString& title,
                    bool todayCheckedIn);
};

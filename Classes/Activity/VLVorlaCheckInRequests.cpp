/*
 * Builds the server paths and bodies of the check-in and hands them to the caller's sender, or,
 * for a share, to the share sheet. page and launch only return a request; the caller attaches the
 * answers and sends it. share goes its own way: it checks the network, opens the sheet and records
 * a successful share itself.
 */
#include "VLVorlaCheckInRequests.h"

#include "Foundation/JSON.h"
#include "Other/VLHTTPTool.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLRequestSender.h"
#include "Other/VLServerBase.h"
#include "Other/VLShareView.h"
#include "Other/VLToast.h"
#include "Other/VLWhetherReachableModel.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIViewController.h"

namespace {

qint64 checkInUser() { return VLLoginSingle::newinstance()->userID; }

// Fills %1 with the activity and %2 with the user, so a format must hold both in that order:
// activity 12 and user 7 give "/activity/activityPage/12/7" after the base.
QString checkInPath(const QString& format, qint64 activityId) {
  return VLServerBase::shortBase() + format.arg(activityId).arg(checkInUser());
}

}  // namespace

VLRequest VLVorlaCheckInRequests::page(VLRequestSender& sender, qint64 activityId) {
  return sender.get(checkInPath(QStringLiteral("/activity/activityPage/%1/%2"), activityId));
}

VLRequest VLVorlaCheckInRequests::launch(VLRequestSender& sender, qint64 activityId, const QJsonValue& data) {
  return sender.post(VLServerBase::shortBase() + QStringLiteral("/activity/launch"),
                     VLPostParametersModel::setLaunchCardData(QJsonValue(activityId), checkInUser(), data));
}

bool VLVorlaCheckInRequests::launched(const QJsonObject& reply) { return jsonInt(reply, u"launchResult") != 0; }

QString VLVorlaCheckInRequests::shareLink(qint64 activityId) {
  return checkInPath(QStringLiteral("/activity/shareLauchCardInfo/%1/%2"), activityId);
}

void VLVorlaCheckInRequests::share(const std::shared_ptr<UIViewController>& screen, qint64 activityId,
                                   const QString& title, bool todayCheckedIn) {
  if (!VLWhetherReachableModel::whetherReachable()) {
    VLToast::show(screen->view(), VLToast::kNetworkFailure);
    return;
  }
  // Only a card that shows today's check-in is worth recording.
  const QString record =
      todayCheckedIn ? checkInPath(QStringLiteral("/activity/recordShareLaunchCardInfo/%1/%2"), activityId) : QString();
  auto sheet = VLShareView::shareInstance();
  // The callback holds the path as finished text, so the record names the user and activity of the
  // moment the sheet was opened. An empty path stands for a card without today's check-in, and
  // nothing is sent for it.
  sheet->share([record](bool success) {
    if (!success || record.isEmpty()) return;
    // Sent outside a request sender: a finished share is recorded even when the screen has gone by its answer.
    VLHTTPTool::postRequestWithUrlStr(
        record, std::nullopt, [](const QJsonValue&) {}, [](const NSError&) {});
  });
  sheet->shareViewWithVc(screen, QString(), UIImage::imageNamed(QStringLiteral("icon")), QString(), title,
                         shareLink(activityId));
}

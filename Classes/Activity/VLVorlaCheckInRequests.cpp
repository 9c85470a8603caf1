#include "VLVorlaCheckInRequests.h"

#include "Foundation/JSON.h"
#include "Other/VLHTTPTool.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLProgressHUD.h"
#include "Other/VLServerBase.h"
#include "Other/VLShareView.h"
#include "Other/VLWhetherReachableModel.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIViewController.h"

namespace {

qint64 checkInUser() { return VLLoginSingle::newinstance()->userID; }

QString checkInPath(const QString& format, qint64 activityId) {
  return VLServerBase::shortBase() + format.arg(activityId).arg(checkInUser());
}

}  // namespace

void VLVorlaCheckInRequests::loadPage(qint64 activityId, Reply loaded, Outcome failed) {
  VLHTTPTool::getRequestWithUrlStr(
      checkInPath(QStringLiteral("/activity/activityPage/%1/%2"), activityId), std::nullopt,
      [loaded, failed](const QJsonValue& reply) { reply.isObject() ? loaded(reply.toObject()) : failed(); },
      [failed](const NSError&) { failed(); });
}

void VLVorlaCheckInRequests::launch(qint64 activityId, const QJsonValue& data, Reply accepted, Outcome refused,
                                    Outcome failed) {
  VLHTTPTool::postRequestWithUrlStr(
      VLServerBase::shortBase() + QStringLiteral("/activity/launch"),
      VLPostParametersModel::setLaunchCardData(QJsonValue(activityId), checkInUser(), data),
      [accepted, refused](const QJsonValue& reply) {
        const QJsonObject answer = jsonObject(reply);
        jsonInt(answer, u"launchResult") != 0 ? accepted(answer) : refused();
      },
      [failed](const NSError&) { failed(); });
}

QString VLVorlaCheckInRequests::shareLink(qint64 activityId) {
  return checkInPath(QStringLiteral("/activity/shareLauchCardInfo/%1/%2"), activityId);
}

void VLVorlaCheckInRequests::share(const std::shared_ptr<UIViewController>& screen, qint64 activityId,
                                   const QString& title, bool todayCheckedIn) {
  if (!VLWhetherReachableModel::whetherReachable()) {
    VLProgressHUD::setHud(screen->view(), QStringLiteral("请检查网络设置"), kShareToastOffset);
    return;
  }
  // Only a card that shows today's check-in is worth recording.
  const QString record =
      todayCheckedIn ? checkInPath(QStringLiteral("/activity/recordShareLaunchCardInfo/%1/%2"), activityId) : QString();
  auto sheet = VLShareView::shareInstance();
  sheet->share([record](bool success) {
    if (!success || record.isEmpty()) return;
    VLHTTPTool::postRequestWithUrlStr(
        record, std::nullopt, [](const QJsonValue&) {}, [](const NSError&) {});
  });
  sheet->shareViewWithVc(screen, QString(), UIImage::imageNamed(QStringLiteral("icon")), QString(), title,
                         shareLink(activityId));
}

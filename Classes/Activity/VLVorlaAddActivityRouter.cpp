#include "VLVorlaAddActivityRouter.h"

#include "Foundation/SystemLog.h"
#include "UIKit/UINavigationController.h"

#include <QMap>

namespace {

QMap<qint64, VLVorlaAddActivityRouter::Maker>& routerMakers() {
  static QMap<qint64, VLVorlaAddActivityRouter::Maker> makers;
  return makers;
}

}  // namespace

void VLVorlaAddActivityRouter::setScreenMaker(qint64 routedActivityId, Maker maker) {
  routerMakers().insert(routedActivityId, std::move(maker));
}

std::optional<VLVorlaAddActivityRouter::Destination> VLVorlaAddActivityRouter::destination(
    qint64 activityID, const QString& activityTitle) {
  // The id is read as a 32-bit integer, as the server's numbers are.
  switch (qint32(activityID)) {
    case kRunActivity:
    case kCyclingActivity: return Destination{activityID, activityTitle, {}};
    case kPublicFitnessActivity: return Destination{kPlankActivity, QStringLiteral("平板支撑"), {}};
    default: return std::nullopt;
  }
}

namespace {

bool pushCheckIn(UIViewController& from, qint64 routedId, const VLVorlaAddActivityRouter::Destination& target,
                 bool fromDetail) {
  const auto maker = routerMakers().value(routedId);
  auto screen = maker ? maker(target, fromDetail) : nullptr;
  if (!screen) {
    NSLog(QStringLiteral("no check-in screen for activity %1").arg(target.activityID));
    return false;
  }
  auto navigation = from.navigationController();
  if (!navigation) return false;
  screen->setHidesBottomBarWhenPushed(true);
  navigation->pushViewController(screen, true);
  return true;
}

}  // namespace

bool VLVorlaAddActivityRouter::route(UIViewController& from, qint64 activityID, const QString& activityTitle,
                                     bool fromDetail) {
  const auto target = destination(activityID, activityTitle);
  return target && pushCheckIn(from, qint32(activityID), *target, fromDetail);
}

bool VLVorlaAddActivityRouter::routeJoined(UIViewController& from, qint64 activityId, const QString& activityName,
                                           std::weak_ptr<VLVorlaLaunchSucceedDelegate> delegate) {
  const qint32 id = qint32(activityId);
  const qint64 routedId = id == kRunActivity || id == kCyclingActivity ? id : kPublicFitnessActivity;
  return pushCheckIn(from, routedId, Destination{activityId, activityName, std::move(delegate)}, false);
}

void VLVorlaAddActivityRouter::reset(TestResetKey) { routerMakers().clear(); }

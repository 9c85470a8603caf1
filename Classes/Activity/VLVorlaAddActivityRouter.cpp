/*
 * Picks a check-in screen by activity id and pushes it. route() asks destination() first and may
 * find no screen, while routeJoined() builds its own Destination and falls back to public fitness.
 * Both end in pushCheckIn(), where routedId selects the screen and the Destination holds what that
 * screen is told.
 */
#include "VLVorlaAddActivityRouter.h"

#include "Other/VLRoutes.h"

std::optional<VLVorlaAddActivityRouter::Destination> VLVorlaAddActivityRouter::destination(
    qint64 activityID, const QString& activityTitle) {
  // The id is read as a 32-bit integer, as the server's numbers are.
  switch (qint32(activityID)) {
    case kRunActivity:
    case kCyclingActivity: return Destination{activityID, activityTitle, {}};
    // Id 16 is swapped for 13 and the caller's title is dropped.
    case kPublicFitnessActivity: return Destination{kPlankActivity, QStringLiteral("平板支撑"), {}};
    default: return std::nullopt;
  }
}

namespace {

bool pushCheckIn(UIViewController& from, qint64 routedId, const VLVorlaAddActivityRouter::Destination& target,
                 bool fromDetail) {
  const VLCheckInArguments arguments{target.activityID, target.activityName, target.delegate, fromDetail};
  switch (routedId) {
    case VLVorlaAddActivityRouter::kRunActivity: return VLRoutes::push(from, VLRunCheckInRoute{arguments});
    case VLVorlaAddActivityRouter::kCyclingActivity: return VLRoutes::push(from, VLCyclingCheckInRoute{arguments});
    default: return VLRoutes::push(from, VLPublicFitnessCheckInRoute{arguments});
  }
}

}  // namespace

bool VLVorlaAddActivityRouter::route(UIViewController& from, qint64 activityID, const QString& activityTitle,
                                     bool fromDetail) {
  const auto target = destination(activityID, activityTitle);
  // The original id is passed on, because for 16 the target already holds 13, which no longer
  // names the route.
  return target && pushCheckIn(from, qint32(activityID), *target, fromDetail);
}

bool VLVorlaAddActivityRouter::routeJoined(UIViewController& from, qint64 activityId, const QString& activityName,
                                           std::weak_ptr<VLVorlaLaunchSucceedDelegate> delegate) {
  const qint32 id = qint32(activityId);
  // Ids 13, 16 and 99 all select public fitness, yet the Destination keeps the row's own id.
  const qint64 routedId = id == kRunActivity || id == kCyclingActivity ? id : kPublicFitnessActivity;
  return pushCheckIn(from, routedId, Destination{activityId, activityName, std::move(delegate)}, false);
}

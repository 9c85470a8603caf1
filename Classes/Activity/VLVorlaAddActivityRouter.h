#pragma once
// The one rule that takes a joined activity to its check-in screen, by activity id: 11 the run, 12 cycling, 16
// public fitness (opened at the plank exercise, 13 "平板支撑"); any other id has no screen. The screens come from
// their routes in VLRoutes (VLRunCheckInRoute, VLCyclingCheckInRoute, VLPublicFitnessCheckInRoute).

#include "VLVorlaLaunchSucceedDelegate.h"

#include <QString>
#include <memory>
#include <optional>

class UIViewController;

class VLVorlaAddActivityRouter {
public:
  static constexpr qint64 kRunActivity = 11;
  static constexpr qint64 kCyclingActivity = 12;
  static constexpr qint64 kPlankActivity = 13;
  static constexpr qint64 kPublicFitnessActivity = 16;

  // What the check-in screen is given: the activity it opens, the name it passes on, and whom it tells of an
  // accepted check-in (the user's own list; nobody for the hub and the detail page).
  struct Destination {
    qint64 activityID = 0;
    QString activityName;
    std::weak_ptr<VLVorlaLaunchSucceedDelegate> delegate;
  };

  VLVorlaAddActivityRouter() = delete;

  // Nothing for an id without a check-in screen.
  static std::optional<Destination> destination(qint64 activityID, const QString& activityTitle);
  // Pushes the check-in screen (bottom bar hidden, animated) on `from`'s navigation controller. False when the
  // id has no check-in screen or there is no navigation controller.
  static bool route(UIViewController& from, qint64 activityID, const QString& activityTitle, bool fromDetail);
  // The user's own list hands every screen the row's own id: 11 the run, 12 cycling, any other public fitness.
  static bool routeJoined(UIViewController& from, qint64 activityId, const QString& activityName,
                          std::weak_ptr<VLVorlaLaunchSucceedDelegate> delegate);
};

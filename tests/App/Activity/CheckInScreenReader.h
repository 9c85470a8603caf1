#pragma once
// Reads what a check-in screen was given, whichever of the three its route made.

#include "Activity/VLVorlaMyActivityViewController.h"
#include "Activity/VLVorlaMyCyclingViewController.h"
#include "Activity/VLVorlaMyPublicFitnessViewController.h"

#include <memory>
#include <optional>

struct CheckInScreenReading {
  qint64 routedId = 0;  // 11 the run, 12 cycling, 16 public fitness
  qint64 activityID = 0;
  QString activityName;
  bool fromDetail = false;
  std::weak_ptr<VLVorlaLaunchSucceedDelegate> delegate;
  bool hidesBottomBar = false;
};

namespace CheckInScreenReader {

template <class Screen>
std::optional<CheckInScreenReading> readAs(const std::shared_ptr<UIViewController>& top, qint64 routedId) {
  auto screen = std::dynamic_pointer_cast<Screen>(top);
  if (!screen) return std::nullopt;
  return CheckInScreenReading{routedId,
                              screen->activityID(),
                              screen->activityName(),
                              screen->whetherFromActivityDetailEnter(),
                              screen->delegate(),
                              screen->hidesBottomBarWhenPushed()};
}

// Nothing when `top` is no check-in screen.
inline std::optional<CheckInScreenReading> read(const std::shared_ptr<UIViewController>& top) {
  if (auto run = readAs<VLVorlaMyActivityViewController>(top, 11)) return run;
  if (auto cycling = readAs<VLVorlaMyCyclingViewController>(top, 12)) return cycling;
  return readAs<VLVorlaMyPublicFitnessViewController>(top, 16);
}

}  // namespace CheckInScreenReader

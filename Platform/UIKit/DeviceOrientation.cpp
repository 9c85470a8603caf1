/*
 * Keeps one process-wide orientation and a count of listeners' begin calls, which together decide
 * whether a change is posted.
 */
#include "UIKit/DeviceOrientation.h"

#include "Foundation/NotificationCenter.h"

namespace {

struct State {
  UIDeviceOrientation orientation = UIDeviceOrientation::Portrait;
  int generators = 0;
};

// Built on first use, so callers during static initialisation also find a portrait state.
State& orientationState() {
  static State s;
  return s;
}

}  // namespace

UIDeviceOrientation DeviceOrientation::orientation() { return orientationState().orientation; }

void DeviceOrientation::setOrientation(UIDeviceOrientation orientation) {
  if (orientationState().orientation == orientation) return;
  // Stored before the post, so an observer that asks for the orientation gets the new one.
  orientationState().orientation = orientation;
  if (isGeneratingDeviceOrientationNotifications())
    NotificationCenter::defaultCenter().postNotificationName(UIDeviceOrientationDidChangeNotification);
}

void DeviceOrientation::beginGeneratingDeviceOrientationNotifications() { ++orientationState().generators; }

void DeviceOrientation::endGeneratingDeviceOrientationNotifications() {
  // An end without a begin is ignored; a negative count would swallow the next begin.
  if (orientationState().generators > 0) --orientationState().generators;
}

bool DeviceOrientation::isGeneratingDeviceOrientationNotifications() { return orientationState().generators > 0; }

bool DeviceOrientation::isPortrait(UIDeviceOrientation orientation) {
  return orientation == UIDeviceOrientation::Portrait || orientation == UIDeviceOrientation::PortraitUpsideDown;
}

bool DeviceOrientation::isLandscape(UIDeviceOrientation orientation) {
  return orientation == UIDeviceOrientation::LandscapeLeft || orientation == UIDeviceOrientation::LandscapeRight;
}

// Drops outstanding begins too, and posts nothing even if the orientation changes.
void DeviceOrientation::reset(TestResetKey) { orientationState() = State{}; }

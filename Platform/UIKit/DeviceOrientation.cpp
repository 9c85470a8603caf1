#include "UIKit/DeviceOrientation.h"

#include "Foundation/NotificationCenter.h"

namespace {

struct State {
  UIDeviceOrientation orientation = UIDeviceOrientation::Portrait;
  int generators = 0;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

UIDeviceOrientation DeviceOrientation::orientation() { return state().orientation; }

void DeviceOrientation::setOrientation(UIDeviceOrientation orientation) {
  if (state().orientation == orientation) return;
  state().orientation = orientation;
  if (isGeneratingDeviceOrientationNotifications())
    NotificationCenter::defaultCenter().postNotificationName(UIDeviceOrientationDidChangeNotification);
}

void DeviceOrientation::beginGeneratingDeviceOrientationNotifications() { ++state().generators; }

void DeviceOrientation::endGeneratingDeviceOrientationNotifications() {
  if (state().generators > 0) --state().generators;
}

bool DeviceOrientation::isGeneratingDeviceOrientationNotifications() { return state().generators > 0; }

bool DeviceOrientation::isPortrait(UIDeviceOrientation orientation) {
  return orientation == UIDeviceOrientation::Portrait || orientation == UIDeviceOrientation::PortraitUpsideDown;
}

bool DeviceOrientation::isLandscape(UIDeviceOrientation orientation) {
  return orientation == UIDeviceOrientation::LandscapeLeft || orientation == UIDeviceOrientation::LandscapeRight;
}

void DeviceOrientation::reset(TestResetKey) { state() = State{}; }

#pragma once
// The traits of the environment a screen runs in; the application asks only whether the device has force touch.
// The device's own traits come from the setting "deviceForceTouch" (default yes, as on a current phone).

#include "Foundation/Settings.h"

enum class UIForceTouchCapability : int { Unknown = 0, Unavailable = 1, Available = 2 };

struct UITraitCollection {
  UIForceTouchCapability forceTouchCapability = UIForceTouchCapability::Unknown;

  static UITraitCollection currentDeviceTraits() {
    const bool forceTouch = Settings::value(QStringLiteral("deviceForceTouch"), true).toBool();
    return {forceTouch ? UIForceTouchCapability::Available : UIForceTouchCapability::Unavailable};
  }
};

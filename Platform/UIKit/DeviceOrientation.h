#pragma once
// The physical orientation of the phone, kept apart from UIDevice so that tests and the window host can turn
// the phone: setting a different orientation posts "UIDeviceOrientationDidChangeNotification" (object null)
// while notifications are being generated, as the phone does.

#include "Foundation/TestResetKey.h"

#include <QString>

enum class UIDeviceOrientation {
  Unknown,
  Portrait,
  PortraitUpsideDown,
  LandscapeLeft,
  LandscapeRight,
  FaceUp,
  FaceDown,
};

inline const QString UIDeviceOrientationDidChangeNotification =
    QStringLiteral("UIDeviceOrientationDidChangeNotification");

class DeviceOrientation {
public:
  DeviceOrientation() = delete;

  static UIDeviceOrientation orientation();
  // Stores the orientation; a change is announced while notifications are being generated.
  static void setOrientation(UIDeviceOrientation orientation);

  // Calls nest, as on the phone: notifications flow while at least one begin is not yet ended.
  static void beginGeneratingDeviceOrientationNotifications();
  static void endGeneratingDeviceOrientationNotifications();
  static bool isGeneratingDeviceOrientationNotifications();

  static bool isPortrait(UIDeviceOrientation orientation);
  static bool isLandscape(UIDeviceOrientation orientation);

  // Back to a portrait phone that generates no notifications (each test starts from it).
  static void reset(TestResetKey);
};

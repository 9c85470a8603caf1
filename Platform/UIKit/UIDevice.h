#pragma once
// The phone the application runs on. Screens branch on the system version ("8.0" and later use alert
// controllers) and the kits report the model and machine name; all of them come from the settings so that a run
// can pose as another phone, with the values of a current phone as defaults.
//
// Settings: "deviceSystemVersion", "deviceModel", "deviceMachineName", "deviceName".

#include "DeviceOrientation.h"

#include <QString>

enum class UIUserInterfaceIdiom { Phone, Pad };

class UIDevice {
public:
  static UIDevice& currentDevice();

  UIDevice(const UIDevice&) = delete;
  UIDevice& operator=(const UIDevice&) = delete;

  QString systemName() const { return QStringLiteral("iOS"); }
  // "9.3"; compare with systemVersionNumber() as the application does ("read as a number").
  QString systemVersion() const;
  double systemVersionNumber() const;
  QString model() const;
  QString localizedModel() const { return model(); }
  // The hardware identifier ("iPhone8,1"), what the phone's uname reports.
  QString machineName() const;
  QString name() const;
  UIUserInterfaceIdiom userInterfaceIdiom() const { return UIUserInterfaceIdiom::Phone; }

  UIDeviceOrientation orientation() const { return DeviceOrientation::orientation(); }
  void beginGeneratingDeviceOrientationNotifications() {
    DeviceOrientation::beginGeneratingDeviceOrientationNotifications();
  }
  void endGeneratingDeviceOrientationNotifications() {
    DeviceOrientation::endGeneratingDeviceOrientationNotifications();
  }
  bool isGeneratingDeviceOrientationNotifications() const {
    return DeviceOrientation::isGeneratingDeviceOrientationNotifications();
  }

private:
  UIDevice() = default;
};

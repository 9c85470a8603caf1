/*
 * Each getter reads its setting again on every call, and the numeric version is parsed from the
 * same string that systemVersion() returns.
 */
#include "UIDevice.h"

#include "Foundation/Settings.h"

UIDevice& UIDevice::currentDevice() {
  static UIDevice device;
  return device;
}

QString UIDevice::systemVersion() const {
  return Settings::stringValue(QStringLiteral("deviceSystemVersion"), QStringLiteral("9.3"));
}

double UIDevice::systemVersionNumber() const {
  // "8.0.2" reads as 8.0, the way the application's floatValue reads it.
  const QStringList parts = systemVersion().split(u'.');
  QString number = parts.value(0);
  // A version with one part, such as "11", stays as it is and reads as 11.0.
  if (parts.size() > 1) number += u'.' + parts.at(1);
  bool ok = false;
  const double value = number.toDouble(&ok);
  // Text that is no number, an empty setting included, gives 0.0, so it compares below every
  // positive version.
  return ok ? value : 0.0;
}

QString UIDevice::model() const {
  return Settings::stringValue(QStringLiteral("deviceModel"), QStringLiteral("iPhone"));
}

QString UIDevice::machineName() const {
  return Settings::stringValue(QStringLiteral("deviceMachineName"), QStringLiteral("iPhone8,1"));
}

QString UIDevice::name() const { return Settings::stringValue(QStringLiteral("deviceName"), QStringLiteral("iPhone")); }

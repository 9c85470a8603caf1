#pragma once
// The analytics kit's device-id class: an identifier made once per installation and kept in
// Library/AnalyticsKit/deviceId of the sandbox, so that every launch reports the same device.

#include <QString>

class AnalyticsDeviceId {
public:
  AnalyticsDeviceId() = delete;

  // Forty uppercase hexadecimal characters. A missing or unreadable file gives a new id, written back; when it
  // cannot be written the id still holds for the rest of the process.
  static QString deviceId();
  static QString filePath();

private:
  static bool isWellFormed(const QString& id);
  static QString generate();
};

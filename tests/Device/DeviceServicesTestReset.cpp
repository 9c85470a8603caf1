// Class-level device state starts afresh in every case: no location source, nothing decided, nothing played or
// copied.
#include "Device/LocationManager.h"
#include "Device/Pasteboard.h"
#include "Device/SystemSound.h"

#include "Foundation/Settings.h"

#include "TestEnvironment.h"

namespace {

const bool registered = [] {
  TestEnvironment::registerPerTestReset([] {
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined);
    CLLocationManager::setAuthorizationAnswer(CLAuthorizationStatus::AuthorizedWhenInUse);
    CLLocationManager::setLocationServicesEnabled(true);
    CLLocationManager::setSourceFactory({});
    Settings::removeValue("locationReplayLog");
    SystemSound::clear();
    UIPasteboard::generalPasteboard().setString(QString());
  });
  return true;
}();

}  // namespace

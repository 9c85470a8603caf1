// The motion services start every case without a source and without motion settings.
#include "Device/CMMotionActivityManager.h"
#include "Device/CMMotionManager.h"

#include "Foundation/Settings.h"

#include "TestEnvironment.h"

namespace {

const bool motionResetRegistered = [] {
  TestEnvironment::registerPerTestReset([] {
    CMMotionManager::setSourceFactory({});
    CMMotionActivityManager::setSourceFactory({});
    for (const char* key : {"accelerometerSource", "accelerometerRecording", "motionActivityRecording"}) {
      Settings::removeValue(key);
    }
  });
  return true;
}();

}  // namespace

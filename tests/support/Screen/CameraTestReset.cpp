// Every case starts with the camera authorised; which camera there is stays the setting's ("cameraSource").
#include "TestEnvironment.h"
#include "TestResets.h"

#include "UIKit/CameraSource.h"

namespace {

const bool cameraResetRegistered = [] {
  TestEnvironment::registerPerTestReset([] { CameraSource::reset(TestResets::key()); });
  return true;
}();

}  // namespace

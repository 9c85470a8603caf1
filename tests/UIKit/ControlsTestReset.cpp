// Per-case reset of the process-wide state of the controls: every case starts with a portrait phone that
// generates no orientation notifications, no running view animations and a hidden edit menu.
#include "TestEnvironment.h"

#include "UIKit/DeviceOrientation.h"

namespace {

struct ControlsTestReset {
  ControlsTestReset() {
    TestEnvironment::registerPerTestReset([] { DeviceOrientation::reset(); });
  }
} registrar;

}  // namespace

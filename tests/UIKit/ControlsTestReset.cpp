// Per-case reset of the process-wide state of the controls: every case starts with a portrait phone that
// generates no orientation notifications, no running view animations and no gesture in progress.
#include "TestEnvironment.h"

#include "UIKit/DeviceOrientation.h"
#include "UIKit/UIGestureRecognizer.h"
#include "UIKit/UIViewAnimation.h"

namespace {

struct ControlsTestReset {
  ControlsTestReset() {
    TestEnvironment::registerPerTestReset([] {
      DeviceOrientation::reset();
      UIViewAnimation::reset();
      UIGestureRecognizer::resetAll();
    });
  }
} registrar;

}  // namespace

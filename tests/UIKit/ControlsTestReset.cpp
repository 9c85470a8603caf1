// Per-case reset of the process-wide state of the controls: every case starts with a portrait phone that
// generates no orientation notifications, no running view animations, no gesture in progress and a hidden edit menu.
#include "TestEnvironment.h"
#include "TestResets.h"

#include "UIKit/DeviceOrientation.h"
#include "UIKit/UIGestureRecognizer.h"
#include "UIKit/UIMenuController.h"
#include "UIKit/UIViewAnimation.h"

namespace {

struct ControlsTestReset {
  ControlsTestReset() {
    TestEnvironment::registerPerTestReset([] {
      DeviceOrientation::reset(TestResets::key());
      UIViewAnimation::reset(TestResets::key());
      UIGestureRecognizer::resetAll();
      UIMenuController::sharedMenuController().reset(TestResets::key());
    });
  }
} registrar;

}  // namespace

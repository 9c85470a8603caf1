#pragma once
// How the user is moving, as the motion detector classifies it.

#include <QtGlobal>

enum PdMotionType : qint32 {
  PdMotionTypeNone = 0,  // nothing classified yet
  PdMotionTypeNotMoving = 1,
  PdMotionTypeWalking = 2,
  PdMotionTypeRunning = 3,
  PdMotionTypeAutomotive = 4,
};

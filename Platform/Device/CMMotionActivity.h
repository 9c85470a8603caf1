#pragma once
// The phone's motion-activity record: which kinds of movement the device believes in (several may hold at
// once, e.g. walking while in a vehicle; none at all means the device could not tell), how sure it is, and the
// run loop time the activity began.

enum class CMMotionActivityConfidence { Low = 0, Medium = 1, High = 2 };

struct CMMotionActivity {
  double startDate = 0.0;
  CMMotionActivityConfidence confidence = CMMotionActivityConfidence::Low;
  bool stationary = false;
  bool walking = false;
  bool running = false;
  bool automotive = false;
  bool cycling = false;
  bool unknown = false;
};

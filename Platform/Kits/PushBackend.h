#pragma once
// The push kit's stand-in for its vendor service, scripted by tests and the demo. By default an alias binds when
// the kit has been started and has a device token, and fails with a PushKit error otherwise; a forced error
// makes every alias request fail with it until cleared.

#include "Foundation/NSError.h"
#include "Foundation/TestResetKey.h"

class PushBackend {
public:
  PushBackend() = delete;

  static void setAliasError(const NSError& error);
  static NSError aliasError();
  // Seconds before an answer arrives on the main run loop (0: the next turn).
  static void setResponseDelay(double seconds);
  static double responseDelay();

  static void reset(TestResetKey);
};

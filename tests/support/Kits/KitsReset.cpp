// Every case of a binary that links the kits starts with them fresh, as a new process finds them: a kit left
// connected by the case before would keep its requests, whose time-outs went with the run loop's reset, pending
// for the rest of the run.
#include "KitResets.h"
#include "TestEnvironment.h"

namespace {

const bool kitsResetRegistered = [] {
  TestEnvironment::registerPerTestReset(&KitResets::resetAll);
  return true;
}();

}  // namespace

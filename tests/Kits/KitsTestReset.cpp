// Every case starts with fresh kits and their backends.
#include "KitResets.h"
#include "TestEnvironment.h"

namespace {

const bool kitsResetRegistered = [] {
  TestEnvironment::registerPerTestReset(&KitResets::resetAll);
  return true;
}();

}  // namespace

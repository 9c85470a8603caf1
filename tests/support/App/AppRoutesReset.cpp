// Every case of the application's tests starts with the route table as the program fills it, so that a screen
// opens what it opens in the running program.
#include "Other/VLRoutes.h"
#include "Shell/VLAppRoutes.h"

#include "TestEnvironment.h"
#include "TestResets.h"

namespace {

const bool registered = [] {
  TestEnvironment::registerPerTestReset([] {
    VLRoutes::reset(TestResets::key());
    VLAppRoutes::registerAll();
  });
  return true;
}();

}  // namespace

// Every case starts as a new process does: no session token in memory.
#include "Other/VLSessionFiles.h"

#include "TestEnvironment.h"
#include "TestResets.h"

namespace {

const bool sessionSecretsResetRegistered = [] {
  TestEnvironment::registerPerTestReset([] {
    VLSessionFiles::forgetUserTokenInMemory(TestResets::key());
  });
  return true;
}();

}  // namespace

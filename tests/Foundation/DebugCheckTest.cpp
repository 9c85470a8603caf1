/*
 * Checks both modes of a failed debug check: the fatal one ends the process with file, line and
 * condition, the other one logs to stderr and lets the code go on.
 */
#include "Foundation/DebugCheck.h"

#include "Foundation/RunLoop.h"

#include <gtest/gtest.h>
#include <thread>

TEST(DebugCheckDeathTest, ABrokenCheckNamesItsPlaceAndCondition) {
  const int answer = 41;
  EXPECT_DEATH(VL_DCHECK(answer == 42), "DebugCheckTest\\.cpp:[0-9]+: check failed: answer == 42");
}

TEST(DebugCheckDeathTest, SchedulingFromAnotherThreadIsRefused) {
  auto scheduleElsewhere = [] { std::thread([] { auto task = RunLoop::main().schedule(1.0, TimerModes::Common, [] {}); }).join(); };
  EXPECT_DEATH(scheduleElsewhere(), "RunLoop\\.cpp:[0-9]+: check failed: called on the main thread");
}

TEST(DebugCheck, NonFatalChecksLogAndGoOn) {
  DebugCheck::setFatal(false);
  ::testing::internal::CaptureStderr();
  bool wentOn = false;
  VL_DCHECK(1 + 1 == 3);
  wentOn = true;
  const std::string logged = ::testing::internal::GetCapturedStderr();
  // The switch is static and shared by the whole process, so it is put back for tests that expect
  // a failed check to be fatal.
  DebugCheck::setFatal(true);
  EXPECT_TRUE(wentOn);
  EXPECT_NE(logged.find("check failed: 1 + 1 == 3"), std::string::npos) << logged;
}

#pragma once
// The pass-key of the resets that return process-wide state (kits, settings, shared controllers) to a fresh
// start between test cases. Product code cannot make one: only TestResets in the test support can, so a reset
// that would drop a running application's state is never called from the application.

class TestResetKey {
private:
  TestResetKey() = default;

  friend class TestResets;
};

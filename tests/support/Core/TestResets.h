#pragma once
// Hands the test support and the tests the key to the platform's per-case resets.

#include "Foundation/TestResetKey.h"

class TestResets {
public:
  TestResets() = delete;

  static TestResetKey key() { return {}; }
};

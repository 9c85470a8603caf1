#pragma once
// Keeps a test binary from leaving processes behind. The web engine's helpers (its zygote and renderers) outlive a
// binary that ends with std::_Exit while the engine runs, holding the pipes of whoever waits for the binary's
// output. So the process that was started stays behind as a child subreaper while a child of it runs the tests:
// once they end, however they end, it kills every process left below it, reaps them all, and exits as its child
// did. The same, for any command, names what the command left (vorla_test_reaper).

#include <cstdio>

class DescendantReaper {
public:
  DescendantReaper() = delete;

  // Call first in main, while the process has one thread. Returns in the child that runs the tests; the process
  // that was started never returns from it. Returns at once, and supervises nothing, in a death test's child (the
  // test that started it is supervised already) and under a debugger, which follows the process it started.
  static void superviseTheRest(int argc, char** argv);

  struct Outcome {
    // As waitpid gives it; -1 when the command could not be started.
    int waitStatus = -1;
    int left = 0;
  };
  // Runs `command` (null-terminated, looked up on PATH) in a child and waits for it; then names on `report` each
  // process left below this one (its id and command line, one a line), kills and reaps them all.
  static Outcome run(char** command, FILE* report);
  // Ends this process as one that ended with `waitStatus` did.
  [[noreturn]] static void exitAs(int waitStatus);
};

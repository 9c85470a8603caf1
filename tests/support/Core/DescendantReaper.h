#pragma once
// Keeps a test binary from leaving processes behind. The web engine's helpers (its zygote and renderers) outlive a
// binary that ends with std::_Exit while the engine runs, holding the pipes of whoever waits for the binary's
// output. So the process that was started stays behind as a child subreaper while a child of it runs the tests:
// once they end, however they end, it kills every process left below it, reaps them all, and exits as its child
// did.

class DescendantReaper {
public:
  DescendantReaper() = delete;

  // Call first in main, while the process has one thread. Returns in the child that runs the tests; the process
  // that was started never returns from it. Returns at once, and supervises nothing, in a death test's child (the
  // test that started it is supervised already) and under a debugger, which follows the process it started.
  static void superviseTheRest(int argc, char** argv);
};

// vorla_test_reaper [--report FILE] COMMAND [ARGUMENT...]: runs the command, then names every process it left alive
// (its id and command line, one a line, on standard error or in FILE), kills and reaps them all, and exits as the
// command did. For scripts/stress-tests.sh and the check that no test binary leaves a process behind.

#include "DescendantReaper.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  int first = 1;
  FILE* report = stderr;
  if (argc > 2 && std::strcmp(argv[1], "--report") == 0) {
    report = std::fopen(argv[2], "we");
    if (!report) {
      std::perror(argv[2]);
      return 2;
    }
    first = 3;
  }
  if (first >= argc) {
    std::fputs("usage: vorla_test_reaper [--report FILE] COMMAND [ARGUMENT...]\n", stderr);
    return 2;
  }
  const DescendantReaper::Outcome outcome = DescendantReaper::run(argv + first, report);
  if (outcome.waitStatus == -1) {
    std::perror("vorla_test_reaper");
    return 2;
  }
  std::fclose(report);
  DescendantReaper::exitAs(outcome.waitStatus);
}

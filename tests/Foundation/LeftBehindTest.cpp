// Cases that leave a process behind on purpose, for tests/support/check-no-process-left.sh, which runs them and
// fails if the process outlives the binary: disabled, so that nothing else runs them. Each starts a process that
// detaches (a session of its own, its parent gone) and sleeps holding the binary's output, as the web engine's
// zygote does when the binary ends before the engine.

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void leaveADetachedSleeper() {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setsid();
    if (fork() == 0) {
      execlp("sleep", "sleep", "120", static_cast<char*>(nullptr));
      _exit(127);
    }
    _exit(0);
  }
  waitpid(child, nullptr, 0);
}

}  // namespace

TEST(LeftBehind, DISABLED_ADetachedProcessAfterAPassingCase) { leaveADetachedSleeper(); }

TEST(LeftBehind, DISABLED_ADetachedProcessAfterACaseThatKillsItsBinary) {
  leaveADetachedSleeper();
  raise(SIGKILL);
}

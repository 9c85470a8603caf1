#include "DescendantReaper.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t testsProcess = 0;

// A signal meant for the binary (a time-out's SIGTERM, a Ctrl-C) reaches the tests' process too.
void forwardSignal(int signal) {
  if (testsProcess > 0) kill(testsProcess, signal);
}

bool isDeathTestChild(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--gtest_internal_run_death_test", 31) == 0) return true;
  }
  return false;
}

bool isTraced() {
  FILE* status = std::fopen("/proc/self/status", "re");
  if (!status) return false;
  char line[256];
  bool traced = false;
  while (std::fgets(line, sizeof line, status)) {
    if (std::strncmp(line, "TracerPid:", 10) == 0) {
      traced = std::atoi(line + 10) != 0;
      break;
    }
  }
  std::fclose(status);
  return traced;
}

// The parent named in /proc/<pid>/stat, read after the command name's closing parenthesis (the name may hold any
// character). -1 when the process is gone.
pid_t parentOf(const char* pid) {
  char path[288];
  std::snprintf(path, sizeof path, "/proc/%s/stat", pid);
  const int file = open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return -1;
  char text[512];
  const ssize_t size = read(file, text, sizeof text - 1);
  close(file);
  if (size <= 0) return -1;
  text[size] = '\0';
  const char* nameEnd = std::strrchr(text, ')');
  int parent = -1;
  if (!nameEnd || std::sscanf(nameEnd + 1, " %*c %d", &parent) != 1) return -1;
  return parent;
}

// Sends SIGKILL to each child of this process; answers how many it found.
int killChildren() {
  DIR* processes = opendir("/proc");
  if (!processes) return 0;
  const pid_t self = getpid();
  int found = 0;
  while (const dirent* entry = readdir(processes)) {
    if (entry->d_name[0] < '1' || entry->d_name[0] > '9' || parentOf(entry->d_name) != self) continue;
    kill(pid_t(std::atoi(entry->d_name)), SIGKILL);
    ++found;
  }
  closedir(processes);
  return found;
}

[[noreturn]] void exitAs(int status) {
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    // The tests' process left its core already, if any.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    kill(getpid(), signal);
    _exit(128 + signal);
  }
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

// Kills each child of this process, and each orphan that comes to it as their parents go, until none is left, and
// reaps them all.
void endDescendants() {
  for (;;) {
    int status = 0;
    const pid_t reaped = waitpid(-1, &status, WNOHANG);
    if (reaped > 0 || (reaped < 0 && errno == EINTR)) continue;
    if (reaped < 0) return;  // ECHILD: none is left
    // A child lives: kill each, then sleep until one of them is gone.
    if (killChildren() > 0) {
      waitpid(-1, &status, 0);
    } else {
      // Just forked, and not yet listed: look again shortly.
      const timespec shortly{0, 1000000};
      nanosleep(&shortly, nullptr);
    }
  }
}

}  // namespace

void DescendantReaper::superviseTheRest(int argc, char** argv) {
  if (isDeathTestChild(argc, argv) || isTraced()) return;
  // Orphans below this process come to it rather than to init. Where the kernel has no subreapers the binary runs
  // its tests itself, as before.
  if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) return;
  std::fflush(nullptr);
  const pid_t supervisor = getpid();
  const pid_t tests = fork();
  if (tests < 0) return;
  if (tests == 0) {
    // A supervisor killed outright takes the tests with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != supervisor) _exit(1);
    return;
  }
  testsProcess = tests;
  struct sigaction forward {};
  forward.sa_handler = forwardSignal;
  sigemptyset(&forward.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(signal, &forward, nullptr);
  int status = 0;
  while (waitpid(tests, &status, 0) < 0) {
    if (errno != EINTR) _exit(1);
  }
  testsProcess = 0;
  endDescendants();
  exitAs(status);
}


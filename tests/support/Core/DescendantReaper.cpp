#include "DescendantReaper.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t childProcess = 0;

// A signal meant for this process (a time-out's SIGTERM, a Ctrl-C) reaches the child too.
void forwardSignal(int signal) {
  if (childProcess > 0) kill(childProcess, signal);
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

// Reads the start of /proc/<pid>/<file> into `text`, ended by a null; answers the bytes read.
ssize_t readProcFile(const char* pid, const char* file, char* text, size_t capacity) {
  char path[300];
  std::snprintf(path, sizeof path, "/proc/%s/%s", pid, file);
  const int descriptor = open(path, O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return 0;
  const ssize_t size = read(descriptor, text, capacity - 1);
  close(descriptor);
  text[size > 0 ? size : 0] = '\0';
  return size > 0 ? size : 0;
}

// The parent named in /proc/<pid>/stat, and whether the process has ended (a zombie), read after the command name's
// closing parenthesis (the name may hold any character). -1 when the process is gone.
pid_t parentOf(const char* pid, bool& ended) {
  char text[512];
  if (readProcFile(pid, "stat", text, sizeof text) == 0) return -1;
  const char* nameEnd = std::strrchr(text, ')');
  char state = 0;
  int parent = -1;
  if (!nameEnd || std::sscanf(nameEnd + 1, " %c %d", &state, &parent) != 2) return -1;
  ended = state == 'Z' || state == 'X';
  return parent;
}

void describe(const char* pid, FILE* report) {
  char text[512];
  const ssize_t size = readProcFile(pid, "cmdline", text, sizeof text);
  for (ssize_t i = 0; i + 1 < size; ++i) {
    if (text[i] == '\0') text[i] = ' ';
  }
  std::fprintf(report, "%s %s\n", pid, text);
  std::fflush(report);
}

// Sends SIGKILL to each child of this process that still runs, naming on `report` those it had not killed before;
// answers how many it found.
int killChildren(FILE* report, std::set<pid_t>& killed) {
  DIR* processes = opendir("/proc");
  if (!processes) return 0;
  const pid_t self = getpid();
  int found = 0;
  while (const dirent* entry = readdir(processes)) {
    bool ended = false;
    if (entry->d_name[0] < '1' || entry->d_name[0] > '9' || parentOf(entry->d_name, ended) != self || ended) continue;
    const pid_t child = pid_t(std::atoi(entry->d_name));
    if (killed.insert(child).second && report) describe(entry->d_name, report);
    kill(child, SIGKILL);
    ++found;
  }
  closedir(processes);
  return found;
}

// Kills each child of this process, and each orphan that comes to it as their parents go, until none is left, and
// reaps them all; answers how many it found still running.
int endDescendants(FILE* report) {
  std::set<pid_t> killed;
  for (;;) {
    int status = 0;
    const pid_t reaped = waitpid(-1, &status, WNOHANG);
    if (reaped > 0 || (reaped < 0 && errno == EINTR)) continue;
    if (reaped < 0) return int(killed.size());  // ECHILD: none is left
    // A child lives: kill each, then sleep until one of them is gone.
    if (killChildren(report, killed) > 0) {
      waitpid(-1, &status, 0);
    } else {
      // Just forked, and not yet listed: look again shortly.
      const timespec shortly{0, 1000000};
      nanosleep(&shortly, nullptr);
    }
  }
}

// Becomes the subreaper of what it starts and forks; answers the child's id (0 in the child, -1 on failure). The
// child dies with this process.
pid_t forkAsSubreaper() {
  // Orphans below this process come to it rather than to init.
  if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) return -1;
  std::fflush(nullptr);
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1);
  }
  return child;
}

int waitForChild(pid_t child) {
  childProcess = child;
  struct sigaction forward {};
  forward.sa_handler = forwardSignal;
  sigemptyset(&forward.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(signal, &forward, nullptr);
  // Orphans that end meanwhile are reaped as they come.
  for (;;) {
    int status = 0;
    const pid_t reaped = waitpid(-1, &status, 0);
    if (reaped == child) {
      childProcess = 0;
      return status;
    }
    if (reaped < 0 && errno != EINTR) return -1;
  }
}

}  // namespace

void DescendantReaper::superviseTheRest(int argc, char** argv) {
  if (isDeathTestChild(argc, argv) || isTraced()) return;
  // Where the kernel has no subreapers, or no process can be made, the binary runs its tests itself, as before.
  const pid_t tests = forkAsSubreaper();
  if (tests <= 0) return;
  const int status = waitForChild(tests);
  endDescendants(nullptr);
  exitAs(status);
}

DescendantReaper::Outcome DescendantReaper::run(char** command, FILE* report) {
  const pid_t child = forkAsSubreaper();
  if (child < 0) return {};
  if (child == 0) {
    execvp(command[0], command);
    std::fprintf(stderr, "%s: %s\n", command[0], std::strerror(errno));
    _exit(127);
  }
  Outcome outcome;
  outcome.waitStatus = waitForChild(child);
  outcome.left = endDescendants(report);
  return outcome;
}

void DescendantReaper::exitAs(int waitStatus) {
  if (WIFSIGNALED(waitStatus)) {
    const int signal = WTERMSIG(waitStatus);
    // The child left its core already, if any.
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
  _exit(WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 1);
}

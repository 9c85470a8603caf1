#include "TerminationSignals.h"

#include "DebugCheck.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr std::array kSignals{SIGTERM, SIGHUP, SIGINT};

// The handler's side of the pipe: set before the handler is installed, cleared after it is gone.
volatile sig_atomic_t writeEnd = -1;
int readEnd = -1;
// What each signal did before; an ignored one (nohup) stays ignored.
std::array<struct sigaction, kSignals.size()> previous{};
std::array<bool, kSignals.size()> installed{};

extern "C" void onTerminationSignal(int) {
  const int savedErrno = errno;
  const char byte = 1;
  // Only an async-signal-safe write: the main thread does the rest. A full pipe has said it already.
  [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
  errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals() {
  VL_DCHECK_MAIN_THREAD();
  VL_DCHECK(writeEnd < 0);
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  readEnd = ends[0];
  writeEnd = ends[1];
  notifier_ = std::make_unique<QSocketNotifier>(readEnd, QSocketNotifier::Read);
  notifier_->setEnabled(false);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { arrived(); });
  install();
}

void TerminationSignals::endThrough(std::function<void()> end) {
  end_ = std::move(end);
  if (notifier_) notifier_->setEnabled(true);
}

TerminationSignals::~TerminationSignals() {
  if (!notifier_) return;
  restorePrevious();
  notifier_.reset();
  ::close(writeEnd);
  ::close(readEnd);
  writeEnd = -1;
  readEnd = -1;
}

void TerminationSignals::arrived() {
  char bytes[16];
  while (::read(readEnd, bytes, sizeof bytes) > 0) {
  }
  restorePrevious();
  // Once, however many signals came before the earlier actions were back.
  if (auto end = std::exchange(end_, nullptr)) end();
}

void TerminationSignals::install() {
  struct sigaction action {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (::sigaction(kSignals[i], nullptr, &previous[i]) != 0 || previous[i].sa_handler == SIG_IGN) continue;
    installed[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
  }
}

void TerminationSignals::restorePrevious() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (std::exchange(installed[i], false)) ::sigaction(kSignals[i], &previous[i], nullptr);
  }
}

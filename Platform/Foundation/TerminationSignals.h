#pragma once
// The signals that ask a program to end (SIGTERM from a desktop's logout or shutdown, SIGHUP, SIGINT from a
// terminal) end it through a function of its own, run on the main thread, instead of killing it where it stands:
// the program ends as it does when its window is closed, and keeps what it writes then. The handler only writes
// to a pipe, whose other end the main thread's event loop watches. After the first signal each of them does again
// what it did before (kill), so that a second one ends a program whose ending hangs; one that was ignored (nohup)
// stays ignored. One at a time; the earlier actions come back with its end.

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

class TerminationSignals : public QObject {
public:
  // Catches the signals from here on; what it caught waits for endThrough.
  TerminationSignals();
  ~TerminationSignals() override;

  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // Runs `end` once on the main thread's event loop for a signal caught before or after this call. Called once the
  // program's own loop is about to run, so that `end` never cuts short a wait of its start.
  void endThrough(std::function<void()> end);
  // False when the pipe could not be made: the signals then keep their actions.
  bool isCatching() const { return bool(notifier_); }

private:
  void arrived();
  static void install();
  static void restorePrevious();

  std::function<void()> end_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

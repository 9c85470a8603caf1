#pragma once
// The application's one main run loop and its clock. Every timer, delayed call, animation and main-queue hop is
// scheduled here, so that tests can drive time: with the virtual clock, runFor(8.0) runs an 8 s time-out at once,
// while real input and output (HTTP, the web engine) still arrive as Qt events that the loop pumps.
//
// Run-loop modes are real: a task scheduled in the default mode waits while the loop runs in the tracking mode
// (a scroll view being dragged); a task in the common modes runs in either.
//
// Only post() and the outstanding-work count may be used from other threads; every other call is checked to
// come from the main thread (see DebugCheck.h).

#include "Subscription.h"

#include <QDateTime>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

enum class RunLoopMode { Default, Tracking };
enum class TimerModes { Default, Common };

class RunLoop {
public:
  using Task = std::function<void()>;
  using TaskId = quint64;

  static RunLoop& main();

  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  // Clock. now() counts seconds on the loop's clock; currentDate() is the wall date it stands for.
  double now() const;
  QDateTime currentDate() const;
  bool isVirtual() const { return virtual_; }
  // Tests: time stands still until runFor/runUntil move it. `start` is the wall date at loop time 0.
  void useVirtualClock(const QDateTime& start = QDateTime::currentDateTime());
  void useRealClock();
  // Virtual clock only: moves the wall date without running anything (time of day in date-format tests).
  void setCurrentDate(const QDateTime& date);

  RunLoopMode currentMode() const { return mode_; }
  // Scroll views enter Tracking while a drag is in progress; returning to Default runs what waited.
  void setCurrentMode(RunLoopMode mode);

  // Main thread only. Runs `task` after `delay` seconds when the loop is in a mode `modes` admits. Ending the
  // subscription (destroying, resetting or replacing it) cancels the task if it has not run: hold it as a member
  // of the object the task works on, and the task can never outlive it.
  //
  //   refresh_ = RunLoop::main().schedule(1.0, TimerModes::Default, [weak = weakSelf(this)] { ... });
  [[nodiscard]] Subscription schedule(double delay, TimerModes modes, Task task);
  // Timers and delayed calls still waiting: screens that have gone must leave none of theirs behind.
  std::size_t scheduledTaskCount() const { return entries_.size(); }
  // Any thread: queues `task` to run on the main thread as soon as possible, in the common modes.
  void post(Task task);

  // Drives the loop: delivers Qt events, runs due tasks and moves the virtual clock.
  void runFor(double seconds);
  // Runs until `predicate` holds or `limit` seconds of loop time pass; while real work is outstanding the
  // virtual clock follows real time so that time-outs do not fire before a real answer could come.
  bool runUntil(const std::function<bool()>& predicate, double limit = 10.0);
  // Runs what is due now without moving the clock; tells whether anything ran or arrived from other threads.
  bool runPending();
  // The program's loop: returns with the application's exit code.
  int exec();
  void exit(int code = 0);
  // The turns Qt's events brought (the loop's timer, posts from other threads): each one wakes the process, so a
  // loop with nothing due takes none.
  quint64 turns() const { return turns_; }
  // Timers and delayed calls run so far, on either clock: a program at rest runs none, so a test counts them over
  // a stretch of the virtual clock to see that nothing ticks.
  quint64 tasksRun() const { return tasksRun_; }

  // Real input/output in flight (network replies, background jobs, page loads). Any thread.
  void beginExternalWork() { externalWork_.fetch_add(1); }
  void endExternalWork() { externalWork_.fetch_sub(1); }
  int externalWork() const { return externalWork_.load(); }

  // Everything still scheduled is dropped: tests start each case from an empty loop.
  void reset();

private:
  RunLoop();
  friend void dispatchAfter(double seconds, Task task, TimerModes modes);
  TaskId enqueue(double delay, TimerModes modes, Task task);
  bool cancel(TaskId id);

  struct Entry {
    double fireTime;
    TimerModes modes;
    Task task;
  };
  using Key = std::pair<double, TaskId>;

  bool admits(TimerModes modes) const;
  bool drainPosted();
  // Virtual clock: nothing counted, queued or due before `end`, checked in the order that cannot miss a worker's
  // last answer; runs what it finds.
  bool isQuiescent(double end);
  // Runs every admitted task due by now that was scheduled before this pass began.
  bool fireDue();
  std::optional<double> nextFireTime() const;
  void pumpQtEvents(int waitMilliseconds);
  // Main thread, with an application object: the Qt object whose events bring the loop's turns.
  void ensureWaker();
  void armRealTimer();
  void turn();

  bool virtual_ = false;
  double virtualNow_ = 0.0;
  QDateTime virtualStart_;
  qint64 realStartMs_ = 0;
  RunLoopMode mode_ = RunLoopMode::Default;
  TaskId nextId_ = 1;
  std::map<Key, Entry> entries_;
  std::unordered_map<TaskId, double> fireTimes_;
  std::mutex postedMutex_;
  std::vector<Task> posted_;
  std::atomic<int> externalWork_{0};
  class Waker;
  Waker* waker_ = nullptr;
  int exitCode_ = 0;
  quint64 turns_ = 0;
  quint64 tasksRun_ = 0;
};

// Shorthands for the main queue. dispatchAfter cannot be cancelled: its task runs whoever is gone by then, so it
// captures its objects weakly (never `this`); a task that must end with its object is scheduled and held.
void dispatchAsyncMain(RunLoop::Task task);
void dispatchAfter(double seconds, RunLoop::Task task, TimerModes modes = TimerModes::Common);

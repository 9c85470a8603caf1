#include "RunLoop.h"

#include "DebugCheck.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>

// Lives on the main thread: receives cross-thread wake-ups and, with the real clock, the timer for the next task.
class RunLoop::Waker : public QObject {
public:
  explicit Waker(RunLoop& loop) : loop_(loop) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    bound_.setSingleShot(true);
    bound_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { loop_.turn(); });
  }
  void wake() {
    QMetaObject::invokeMethod(
        this, [this] { loop_.turn(); }, Qt::QueuedConnection);
  }
  // Whole milliseconds, rounded up: a timer that ended before its task was due would be set again for the
  // fraction left, that is for no time at all, and the loop would spin until the clock's next millisecond.
  void arm(double seconds) {
    timer_.start(seconds > 0 ? int(std::clamp(std::ceil(seconds * 1000.0), 1.0, 2.0e9)) : 0);
  }
  void disarm() { timer_.stop(); }
  // Ends a wait for events within `milliseconds` at the latest. One still running from an earlier wait is kept
  // when it ends no later, which may cost a needless look and spares a timer set and unset at every wait.
  void bound(int milliseconds) {
    if (!bound_.isActive() || bound_.remainingTime() > milliseconds) bound_.start(milliseconds);
  }

private:
  RunLoop& loop_;
  QTimer timer_;
  QTimer bound_;
};

static const QElapsedTimer& monotonicClock() {
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return clock;
}

static qint64 monotonicMs() { return monotonicClock().elapsed(); }

// A wait for events can end within a millisecond: whole milliseconds would count it as none.
static double monotonicSeconds() { return double(monotonicClock().nsecsElapsed()) / 1.0e9; }

RunLoop& RunLoop::main() {
  static RunLoop* loop = new RunLoop();
  return *loop;
}

RunLoop::RunLoop() : realStartMs_(monotonicMs()) {}

double RunLoop::now() const {
  if (virtual_) return virtualNow_;
  return double(monotonicMs() - realStartMs_) / 1000.0;
}

QDateTime RunLoop::currentDate() const {
  if (!virtual_) return QDateTime::currentDateTime();
  return virtualStart_.addMSecs(qint64(virtualNow_ * 1000.0));
}

void RunLoop::useVirtualClock(const QDateTime& start) {
  const double shift = now();
  virtual_ = true;
  virtualNow_ = 0.0;
  virtualStart_ = start;
  // Keep what is already scheduled at the same distance from now.
  std::map<Key, Entry> moved;
  for (auto& [key, entry] : entries_) {
    entry.fireTime -= shift;
    fireTimes_[key.second] = entry.fireTime;
    moved.emplace(Key{entry.fireTime, key.second}, std::move(entry));
  }
  entries_ = std::move(moved);
  if (waker_) waker_->disarm();
}

void RunLoop::useRealClock() {
  virtual_ = false;
  realStartMs_ = monotonicMs() - qint64(virtualNow_ * 1000.0);
  armRealTimer();
}

void RunLoop::setCurrentDate(const QDateTime& date) {
  if (virtual_) virtualStart_ = date.addMSecs(-qint64(virtualNow_ * 1000.0));
}

void RunLoop::setCurrentMode(RunLoopMode mode) {
  VL_DCHECK_MAIN_THREAD();
  mode_ = mode;
  armRealTimer();
}

bool RunLoop::admits(TimerModes modes) const { return modes == TimerModes::Common || mode_ == RunLoopMode::Default; }

Subscription RunLoop::schedule(double delay, TimerModes modes, Task task) {
  const TaskId id = enqueue(delay, modes, std::move(task));
  return Subscription([this, id] { cancel(id); });
}

RunLoop::TaskId RunLoop::enqueue(double delay, TimerModes modes, Task task) {
  VL_DCHECK_MAIN_THREAD();
  const TaskId id = nextId_++;
  const double fireTime = now() + std::max(0.0, delay);
  entries_.emplace(Key{fireTime, id}, Entry{fireTime, modes, std::move(task)});
  fireTimes_[id] = fireTime;
  armRealTimer();
  return id;
}

bool RunLoop::cancel(TaskId id) {
  VL_DCHECK_MAIN_THREAD();
  auto found = fireTimes_.find(id);
  if (found == fireTimes_.end()) return false;
  auto entry = entries_.find(Key{found->second, id});
  fireTimes_.erase(found);
  if (entry == entries_.end()) return true;
  // The task may own objects that cancel their own tasks when destroyed: destroy it after the maps are settled.
  Task doomed = std::move(entry->second.task);
  entries_.erase(entry);
  return true;
}

void RunLoop::post(Task task) {
  bool first = false;
  {
    std::lock_guard lock(postedMutex_);
    first = posted_.empty();
    posted_.push_back(std::move(task));
  }
  // One wake for a run of posts: the turn it brings takes every task posted until then.
  if (first && waker_) waker_->wake();
}

bool RunLoop::drainPosted() {
  std::vector<Task> tasks;
  {
    std::lock_guard lock(postedMutex_);
    tasks.swap(posted_);
  }
  for (auto& task : tasks) enqueue(0.0, TimerModes::Common, std::move(task));
  return !tasks.empty();
}

bool RunLoop::fireDue() {
  const TaskId passLimit = nextId_;
  bool ranAny = false;
  for (;;) {
    const double t = now();
    // Entries are in fire-time order: the search ends at the first one not yet due, so many pending time-outs
    // cost nothing per task fired.
    auto it = entries_.begin();
    while (it != entries_.end() && it->first.first <= t &&
           !(it->first.second < passLimit && admits(it->second.modes)))
      ++it;
    if (it == entries_.end() || it->first.first > t) break;
    Task task = std::move(it->second.task);
    fireTimes_.erase(it->first.second);
    entries_.erase(it);
    ++tasksRun_;
    task();
    ranAny = true;
  }
  return ranAny;
}

std::optional<double> RunLoop::nextFireTime() const {
  for (const auto& [key, entry] : entries_) {
    if (admits(entry.modes)) return key.first;
  }
  return std::nullopt;
}

void RunLoop::ensureWaker() {
  if (waker_) return;
  waker_ = new Waker(*this);
  // Posts made before it existed woke nothing, and the posts after them wake only an empty queue.
  bool waiting = false;
  {
    std::lock_guard lock(postedMutex_);
    waiting = !posted_.empty();
  }
  if (waiting) waker_->wake();
}

void RunLoop::pumpQtEvents(int waitMilliseconds) {
  if (!QCoreApplication::instance()) return;
  ensureWaker();
  if (waitMilliseconds <= 0) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return;
  }
  // Returns once something was handled, so that the caller looks at its condition again at once, not at the end
  // of a fixed wait; the bound is for a condition that no event announces.
  waker_->bound(waitMilliseconds);
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void RunLoop::armRealTimer() {
  if (virtual_ || !QCoreApplication::instance()) return;
  if (QThread::currentThread() != QCoreApplication::instance()->thread()) return;
  ensureWaker();
  auto next = nextFireTime();
  if (next) {
    waker_->arm(*next - now());
  } else {
    waker_->disarm();
  }
}

void RunLoop::turn() {
  ++turns_;
  drainPosted();
  if (!virtual_) fireDue();
  armRealTimer();
}

bool RunLoop::runPending() {
  VL_DCHECK_MAIN_THREAD();
  pumpQtEvents(0);
  bool ranAny = drainPosted();
  while (fireDue()) {
    ranAny = true;
    drainPosted();
  }
  return ranAny;
}

void RunLoop::runFor(double seconds) {
  VL_DCHECK_MAIN_THREAD();
  if (!virtual_) {
    runUntil([] { return false; }, seconds);
    return;
  }
  const double end = virtualNow_ + std::max(0.0, seconds);
  for (;;) {
    runPending();
    auto next = nextFireTime();
    if (!next || *next > end) break;
    virtualNow_ = std::max(virtualNow_, *next);
  }
  virtualNow_ = end;
  runPending();
}

bool RunLoop::runUntil(const std::function<bool()>& predicate, double limit) {
  VL_DCHECK_MAIN_THREAD();
  const double end = now() + std::max(0.0, limit);
  for (;;) {
    runPending();
    if (predicate()) return true;
    if (now() >= end) return false;
    if (!virtual_) {
      pumpQtEvents(2);
      continue;
    }
    if (externalWork_.load() > 0) {
      const double before = monotonicSeconds();
      pumpQtEvents(1);
      const double elapsed = monotonicSeconds() - before;
      double target = std::min(end, virtualNow_ + elapsed);
      if (auto next = nextFireTime()) target = std::min(target, std::max(virtualNow_, *next));
      virtualNow_ = std::max(virtualNow_, target);
      continue;
    }
    auto next = nextFireTime();
    if (next && *next <= end) {
      virtualNow_ = std::max(virtualNow_, *next);
      continue;
    }
    if (!isQuiescent(end)) continue;
    virtualNow_ = end;
    runPending();
    return predicate();
  }
}

bool RunLoop::isQuiescent(double end) {
  // A worker queues its answer before it stops counting its work. Reading the count first and draining the
  // queue second therefore sees either the work still counted or its answer queued, never neither.
  const int work = externalWork_.load();
  if (runPending() || work > 0 || externalWork_.load() > 0) return false;
  auto next = nextFireTime();
  return !next || *next > end;
}

int RunLoop::exec() {
  if (!QCoreApplication::instance()) return 0;
  armRealTimer();
  return QCoreApplication::exec();
}

void RunLoop::exit(int code) {
  exitCode_ = code;
  QCoreApplication::exit(code);
}

void RunLoop::reset() {
  VL_DCHECK_MAIN_THREAD();
  // Tasks are destroyed after the loop forgot them, so that their owners' destructors find nothing to cancel.
  std::map<Key, Entry> dropped;
  dropped.swap(entries_);
  fireTimes_.clear();
  std::vector<Task> droppedPosts;
  {
    std::lock_guard lock(postedMutex_);
    droppedPosts.swap(posted_);
  }
  mode_ = RunLoopMode::Default;
}

void dispatchAsyncMain(RunLoop::Task task) { RunLoop::main().post(std::move(task)); }

void dispatchAfter(double seconds, RunLoop::Task task, TimerModes modes) {
  RunLoop::main().enqueue(seconds, modes, std::move(task));
}

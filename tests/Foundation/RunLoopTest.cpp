#include "Foundation/Dispatch.h"
#include "Foundation/NSTimer.h"
#include "Foundation/RunLoop.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <numeric>
#include <thread>
#include <vector>

TEST(RunLoop, VirtualClockRunsTasksInTimeOrder) {
  auto& loop = RunLoop::main();
  QStringList order;
  auto b = loop.schedule(2.0, TimerModes::Default, [&] { order << "b"; });
  auto a = loop.schedule(1.0, TimerModes::Default, [&] { order << "a"; });
  dispatchAfter(1.0, [&] { order << "a2"; });
  loop.runFor(1.5);
  EXPECT_EQ(order, QStringList({"a", "a2"}));
  EXPECT_DOUBLE_EQ(loop.now(), 1.5);
  loop.runFor(1.0);
  EXPECT_EQ(order, QStringList({"a", "a2", "b"}));
}

TEST(RunLoop, DefaultModeTimersWaitWhileTrackingCommonOnesDoNot) {
  auto& loop = RunLoop::main();
  int defaultFires = 0, commonFires = 0;
  auto d = NSTimer::scheduledTimer(1.0, true, [&](NSTimer&) { ++defaultFires; });
  auto c = NSTimer::scheduledTimer(
      1.0, true, [&](NSTimer&) { ++commonFires; }, TimerModes::Common);
  loop.setCurrentMode(RunLoopMode::Tracking);
  loop.runFor(3.5);
  EXPECT_EQ(defaultFires, 0);
  EXPECT_EQ(commonFires, 3);
  loop.setCurrentMode(RunLoopMode::Default);
  // The missed firings of the default-mode timer coalesce into one.
  loop.runFor(0.1);
  EXPECT_EQ(defaultFires, 1);
  loop.runFor(1.0);
  EXPECT_EQ(defaultFires, 2);
  d->invalidate();
  c->invalidate();
}

TEST(NSTimer, OneShotFiresOnceAndBecomesInvalid) {
  int fires = 0;
  auto t = NSTimer::scheduledTimer(0.5, false, [&](NSTimer&) { ++fires; });
  EXPECT_TRUE(t->isValid());
  RunLoop::main().runFor(2.0);
  EXPECT_EQ(fires, 1);
  EXPECT_FALSE(t->isValid());
}

TEST(NSTimer, FireNowAndInvalidate) {
  int fires = 0;
  auto repeating = NSTimer::scheduledTimer(1.0, true, [&](NSTimer&) { ++fires; });
  repeating->fire();
  EXPECT_EQ(fires, 1);
  EXPECT_TRUE(repeating->isValid());
  RunLoop::main().runFor(1.0);
  EXPECT_EQ(fires, 2);
  repeating->invalidate();
  RunLoop::main().runFor(5.0);
  EXPECT_EQ(fires, 2);

  int oneShotFires = 0;
  auto oneShot = NSTimer::scheduledTimer(1.0, false, [&](NSTimer&) { ++oneShotFires; });
  oneShot->fire();
  EXPECT_FALSE(oneShot->isValid());
  RunLoop::main().runFor(2.0);
  EXPECT_EQ(oneShotFires, 1);
}

TEST(NSTimer, ZeroIntervalDoesNotSpinInPlace) {
  int fires = 0;
  auto t = NSTimer::scheduledTimer(0.0, true, [&](NSTimer&) { ++fires; });
  RunLoop::main().runFor(0.01);
  t->invalidate();
  EXPECT_GT(fires, 0);
  EXPECT_LE(fires, 101);
}

TEST(NSTimer, ABlockMayInvalidateItsOwnTimer) {
  int fires = 0;
  auto t = NSTimer::scheduledTimer(1.0, true, [&](NSTimer& self) {
    if (++fires == 2) self.invalidate();
  });
  RunLoop::main().runFor(10.0);
  EXPECT_EQ(fires, 2);
}

// A paused timer keeps nothing on the loop; resumed, it keeps its own period, skipping what it missed, and a
// one-shot timer still due fires when it was due.
TEST(NSTimer, APausedTimerWakesNothingAndResumesOnItsPeriod) {
  auto& loop = RunLoop::main();
  int fires = 0;
  auto repeating = NSTimer::scheduledTimer(2.0, true, [&](NSTimer&) { ++fires; });
  loop.runFor(2.5);
  repeating->setPaused(true);
  EXPECT_EQ(loop.scheduledTaskCount(), 0u);
  loop.runFor(5.0);
  EXPECT_EQ(fires, 1);
  repeating->setPaused(false);  // at 7.5: 8.0 is the period's next firing, not 7.5 nor 9.5
  EXPECT_DOUBLE_EQ(repeating->fireDate(), 8.0);
  loop.runFor(2.6);
  EXPECT_EQ(fires, 3);

  repeating->setPaused(true);  // at 10.1, and back before 12.0: nothing is skipped
  loop.runFor(1.0);
  repeating->setPaused(false);
  EXPECT_DOUBLE_EQ(repeating->fireDate(), 12.0);
  loop.runFor(1.0);
  EXPECT_EQ(fires, 4);
  repeating->invalidate();

  int oneShotFires = 0;
  auto oneShot = NSTimer::scheduledTimer(1.0, false, [&](NSTimer&) { ++oneShotFires; });
  oneShot->setPaused(true);
  loop.runFor(3.0);
  EXPECT_EQ(oneShotFires, 0);
  oneShot->setPaused(false);
  loop.runFor(0.0);
  EXPECT_EQ(oneShotFires, 1);
  EXPECT_FALSE(oneShot->isValid());
}

// A held delayed call ends with its holder; replacing it cancels the previous one, as a debounce does.
TEST(RunLoop, ScheduledTaskEndsWithItsSubscription) {
  QStringList ran;
  Subscription search;
  for (int i = 0; i < 3; ++i) {
    search = RunLoop::main().schedule(0.5, TimerModes::Default, [&ran, i] { ran << QString::number(i); });
    RunLoop::main().runFor(0.2);
  }
  {
    auto dropped = RunLoop::main().schedule(0.5, TimerModes::Default, [&ran] { ran << "dropped"; });
  }
  auto other = RunLoop::main().schedule(0.5, TimerModes::Default, [&ran] { ran << "other"; });
  RunLoop::main().runFor(1.0);
  EXPECT_EQ(ran, QStringList({"2", "other"}));
  other.reset();  // after it ran: nothing left to cancel, and nothing breaks
  EXPECT_EQ(RunLoop::main().scheduledTaskCount(), 0u);
}

TEST(Dispatch, BackgroundResultHopsBackToTheMainThread) {
  QThread* workThread = nullptr;
  QThread* doneThread = nullptr;
  int result = 0;
  Dispatch::globalAsync<int>(
      [&] {
        workThread = QThread::currentThread();
        return 42;
      },
      [&](int value) {
        doneThread = QThread::currentThread();
        result = value;
      });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return result != 0; }, 5.0));
  EXPECT_EQ(result, 42);
  EXPECT_NE(workThread, QThread::currentThread());
  EXPECT_EQ(doneThread, QThread::currentThread());
}

TEST(Dispatch, SyncMainFromBackgroundRunsOnMainAndWaits) {
  std::atomic<bool> finished = false;
  QThread* ranOn = nullptr;
  Dispatch::globalAsync([&] {
    int value = 0;
    Dispatch::syncMain([&] {
      ranOn = QThread::currentThread();
      value = 7;
    });
    finished = (value == 7);
  });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return finished.load(); }, 5.0));
  EXPECT_EQ(ranOn, QThread::currentThread());
}

TEST(OperationQueue, SerialQueueRunsOneOperationAtATime) {
  OperationQueue queue;
  std::atomic<int> running = 0, maxRunning = 0, done = 0;
  for (int i = 0; i < 8; ++i) {
    queue.addOperationWithBlock([&] {
      const int now = ++running;
      maxRunning = std::max(maxRunning.load(), now);
      QThread::usleep(200);
      --running;
      ++done;
    });
  }
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(done.load(), 8);
  EXPECT_EQ(maxRunning.load(), 1);
  EXPECT_EQ(RunLoop::main().externalWork(), 0);
}

TEST(RunLoop, RunUntilFollowsRealTimeWhileRealWorkIsOutstanding) {
  auto& loop = RunLoop::main();
  bool timedOut = false;
  auto timeout = loop.schedule(60.0, TimerModes::Common, [&] { timedOut = true; });
  bool answered = false;
  Dispatch::globalAsync([&] {
    QThread::msleep(20);
    RunLoop::main().post([&] { answered = true; });
  });
  ASSERT_TRUE(loop.runUntil([&] { return answered; }, 120.0));
  EXPECT_FALSE(timedOut);
  EXPECT_LT(loop.now(), 5.0);
}

// A worker's last answer can land after the loop drained its queue and before it read the outstanding-work
// count; what that answer starts (here a retry two seconds later that asks in the background again) is still
// waited for, instead of the limit being taken as reached.
TEST(RunLoop, RunUntilWaitsForWhatALateWorkerAnswerStarts) {
  auto& loop = RunLoop::main();
  bool answered = false;
  auto retry = [&] {
    dispatchAfter(2.0,
                  [&] { Dispatch::globalAsync([&] { RunLoop::main().post([&] { answered = true; }); }); });
  };
  bool workerRan = false;
  auto predicate = [&] {
    // The worker answers and stops counting its work between the loop's drain and its next look.
    if (!workerRan) {
      workerRan = true;
      loop.beginExternalWork();
      std::thread([&] {
        RunLoop::main().post(retry);
        RunLoop::main().endExternalWork();
      }).join();
    }
    return answered;
  };
  ASSERT_TRUE(loop.runUntil(predicate, 60.0));
  EXPECT_LT(loop.now(), 10.0);
}

// Posts from another thread wake the loop once for each run of them. On the real clock the turns that Qt's event
// loop brings (as in the running program, where nothing drains the queue for them) run every task of a burst, in
// order, and the first post after a turn (here a lone one) wakes the loop again.
TEST(RunLoop, TheTurnsOfQtsEventLoopRunEveryTaskPostedFromAnotherThread) {
  auto& loop = RunLoop::main();
  loop.useRealClock();
  loop.runPending();  // the loop's Qt object exists from here on
  std::vector<int> ran;
  const auto postBurst = [&ran](int from, int count) {
    std::thread([&ran, from, count] {
      for (int i = from; i < from + count; ++i) RunLoop::main().post([&ran, i] { ran.push_back(i); });
    }).join();
  };
  const auto processEventsUntil = [&ran](std::size_t count) {
    bool expired = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&expired] { expired = true; });
    limit.start(5000);
    while (ran.size() < count && !expired) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  };
  postBurst(0, 50);
  processEventsUntil(50);
  postBurst(50, 1);
  processEventsUntil(51);
  std::vector<int> expected(51);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(ran, expected);
}

// A task due in a fraction of a millisecond more than a whole number of them (a frame tick every 1/60 s) wakes the
// program once: the loop's timer does not end before the task is due and leave the loop spinning until it is.
TEST(RunLoop, ATimedTaskWakesTheRealLoopOnce) {
  auto& loop = RunLoop::main();
  loop.useRealClock();
  loop.runPending();  // the loop's Qt object exists from here on
  constexpr int kTicks = 12;
  int ticks = 0;
  Subscription next;
  std::function<void()> tick = [&] {
    if (++ticks < kTicks) next = loop.schedule(1.0 / 60, TimerModes::Common, tick);
  };
  const quint64 turnsBefore = loop.turns();
  next = loop.schedule(1.0 / 60, TimerModes::Common, tick);
  bool expired = false;
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, [&expired] { expired = true; });
  limit.start(5000);
  while (ticks < kTicks && !expired) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  ASSERT_EQ(ticks, kTicks);
  EXPECT_EQ(loop.turns() - turnsBefore, quint64(kTicks));
}

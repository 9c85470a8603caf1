/*
 * Drives CMMotionManager with recorded accelerometer samples and checks which of them reach a
 * handler, when, and on which thread. A recording is parsed into samples and errors, a source
 * factory or the settings hand it to the manager, and the manager delivers as the main run loop is
 * run. The source choice is shared by the whole class, so a case makes it before it creates its
 * manager. Expected counts follow from three numbers: the recording's spacing, the update interval
 * and how long the loop has run.
 */
#include "Device/AccelerometerReplaySource.h"
#include "Device/CMMotionManager.h"

#include "Foundation/Bundle.h"
#include "Foundation/Dispatch.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"

#include <gtest/gtest.h>

#include <QAccelerometer>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

// Ten samples a second: y climbs by 0.1 each sample; a failed sample at 0.35 s.
const QByteArray kWalkRecording =
    "# a test walk\n"
    "0.0,0,0.0,-1\n0.1,0,0.1,-1\n0.2,0,0.2,-1\n0.3,0,0.3,-1\n0.35,error,104\n0.4,0,0.4,-1\n"
    "0.5,0,0.5,-1\n0.6,0,0.6,-1\n0.7,0,0.7,-1\n0.8,0,0.8,-1\n0.9,0,0.9,-1\n";

std::shared_ptr<AccelerometerReplaySource> accelerometerReplay(const QByteArray& text = kWalkRecording) {
  return std::make_shared<AccelerometerReplaySource>(AccelerometerReplaySource::parse(TimedRecording::parse(text)));
}

void useReplay(const QByteArray& text = kWalkRecording) {
  // The text is captured by value because the factory is kept and called after this function has
  // returned.
  CMMotionManager::setSourceFactory([text] { return accelerometerReplay(text); });
}

// What a handler saw, in order: the run loop time and y of each sample, or -code of each error.
struct Seen {
  std::vector<std::pair<double, double>> samples;
  std::vector<qint64> errors;
  CMMotionManager::CMAccelerometerHandler handler() {
    // The closure holds this object's address, so a Seen must stay where it is and outlive the
    // updates it listens to.
    return [this](const std::optional<CMAccelerometerData>& data, const NSError& error) {
      // Data and error exclude each other: a delivery without data is a failed sample, and its
      // code is kept instead.
      if (data) {
        samples.push_back({data->timestamp, data->acceleration.y});
      } else {
        errors.push_back(error.code());
      }
    };
  }
};

TEST(AccelerometerReplaySource, ReadsSamplesAndErrorsAndSkipsDamage) {
  const auto samples =
      AccelerometerReplaySource::parse(TimedRecording::parse("0.0,0.1,0.2,-1.0\n"
                                                             "0.1,error\n"
                                                             "0.2, error , 103\n"
                                                             "0.05,1,1,1\n"  // goes back in time
                                                             "0.3,1,x,1\n"   // not a number
                                                             "0.4,1,1\n"     // a value short
                                                             "nan,1,1,1\n"
                                                             "0.5,-1.3,0,0\n"));
  // Of eight rows, four remain: 0.0, the errors at 0.1 and 0.2, and 0.5. A damaged row is left out
  // alone and does not end the reading.
  ASSERT_EQ(samples.size(), 4);
  EXPECT_DOUBLE_EQ(samples[0].acceleration->y, 0.2);
  EXPECT_FALSE(samples[1].acceleration);
  // An error row without a code gets CMErrorNULL; the next one keeps its 103, though spaces
  // surround its fields.
  EXPECT_EQ(samples[1].errorCode, CMErrorNULL);
  EXPECT_EQ(samples[2].errorCode, 103);
  EXPECT_DOUBLE_EQ(samples[3].time, 0.5);
  EXPECT_DOUBLE_EQ(samples[3].acceleration->x, -1.3);
  EXPECT_EQ(AccelerometerReplaySource::fromFile("/nonexistent/walk.csv"), nullptr);
}

TEST(CMMotionManager, DefaultsToThePhonesIntervalAndIsUnavailableWithoutASource) {
  CMMotionManager manager;
  EXPECT_DOUBLE_EQ(manager.accelerometerUpdateInterval(), 0.01);
  EXPECT_FALSE(manager.isAccelerometerAvailable());
  Seen seen;
  // Without a source the start is ignored: the manager stays inactive and the handler gets no
  // call, not even with an error.
  manager.startAccelerometerUpdatesToQueue(nullptr, seen.handler());
  EXPECT_FALSE(manager.isAccelerometerActive());
  RunLoop::main().runFor(1.0);
  EXPECT_TRUE(seen.samples.empty());
}

TEST(CMMotionManager, SettingsChooseTheSource) {
  struct Case {
    const char* source;
    QString recording;
    bool available;
  };
  const QString walking = Bundle::mainBundle().pathForResource("Recordings/accelerometer-walking", "csv");
  ASSERT_FALSE(walking.isEmpty());
  // The replay source works without a recording of its own being named, but a named file that
  // cannot be read makes it unavailable; it does not fall back to another recording.
  for (const Case& c : {Case{"replay", {}, true}, Case{"replay", walking, true},
                        Case{"replay", "/nonexistent/walk.csv", false}, Case{"none", {}, false}}) {
    CMMotionManager::useDefaultSource();
    Settings::setValue("accelerometerSource", c.source);
    if (!c.recording.isEmpty()) Settings::setValue("accelerometerRecording", c.recording);
    CMMotionManager manager;
    EXPECT_EQ(manager.isAccelerometerAvailable(), c.available) << c.source << " " << c.recording.toStdString();
    // Removed after each row, so that the "none" row, which sets no recording, does not inherit
    // the path of the row before it.
    Settings::removeValue("accelerometerRecording");
  }
}

TEST(CMMotionManager, QtsStandInBackendsAreNoAccelerometer) {
  // Qt ships a dummy backend that reads a constant (0, -1, 0) g; only a sensor of the machine makes it available.
  const auto backends = QSensor::sensorsForType(QAccelerometer::sensorType);
  ASSERT_TRUE(backends.contains("dummy.accelerometer")) << "the Qt Sensors plugins are not installed";
  // Backends named "dummy." or "generic." do not count as a sensor of the machine. The expectation
  // is worked out from the installed backends, so the case holds on machines with and without an
  // accelerometer.
  const bool realBackend = std::any_of(backends.begin(), backends.end(), [](const QByteArray& id) {
    return !id.startsWith("dummy.") && !id.startsWith("generic.");
  });
  CMMotionManager::useDefaultSource();
  Settings::setValue("accelerometerSource", "sensor");
  CMMotionManager manager;
  EXPECT_EQ(manager.isAccelerometerAvailable(), realBackend);
  Settings::removeValue("accelerometerSource");
}

TEST(CMMotionManager, ReplayDeliversAtTheIntervalWithoutRunningAheadOfTheRecording) {
  useReplay();
  CMMotionManager manager;
  manager.setAccelerometerUpdateInterval(0.2);
  Seen seen;
  const double start = RunLoop::main().now();
  manager.startAccelerometerUpdatesToQueue(nullptr, seen.handler());
  EXPECT_TRUE(manager.isAccelerometerActive());
  RunLoop::main().runFor(0.45);
  // Ticks at 0.2 and 0.4 hand over the newest sample recorded by then; the error at 0.35 comes too.
  ASSERT_EQ(seen.samples.size(), 2u);
  EXPECT_DOUBLE_EQ(seen.samples[0].first - start, 0.2);
  EXPECT_DOUBLE_EQ(seen.samples[0].second, 0.2);
  EXPECT_DOUBLE_EQ(seen.samples[1].second, 0.4);
  // The error does not wait for the tick at 0.4 or take the place of its sample: two samples and
  // one error arrive in 0.45 s.
  EXPECT_EQ(seen.errors, std::vector<qint64>{104});
  EXPECT_DOUBLE_EQ(manager.accelerometerData()->acceleration.y, 0.4);

  // Faster than the recording: each sample once, at its recorded time.
  manager.setAccelerometerUpdateInterval(0.01);
  seen.samples.clear();
  // This runs from 0.45 to 0.75 s, so the samples at 0.5, 0.6 and 0.7 come due. Ticks every 0.01 s
  // that find nothing new deliver nothing.
  RunLoop::main().runFor(0.3);
  ASSERT_EQ(seen.samples.size(), 3u);
  // A sample waits for the next tick, at most one interval of 0.01 s; the extra 0.001 leaves room
  // for rounding.
  EXPECT_NEAR(seen.samples[0].first - start, 0.5, 0.011);
  EXPECT_DOUBLE_EQ(seen.samples[2].second, 0.7);

  // After 0.9 the recording starts again one spacing later, at 1.0.
  seen.samples.clear();
  // From 0.75 to 1.05 s come the samples of 0.8 and 0.9 and then the first one again, with y back
  // at 0.0.
  RunLoop::main().runFor(0.3);
  ASSERT_EQ(seen.samples.size(), 3u);
  EXPECT_DOUBLE_EQ(seen.samples[1].second, 0.9);
  EXPECT_NEAR(seen.samples[2].first - start, 1.0, 0.011);
  EXPECT_DOUBLE_EQ(seen.samples[2].second, 0.0);

  manager.stopAccelerometerUpdates();
  EXPECT_FALSE(manager.isAccelerometerActive());
  seen.samples.clear();
  RunLoop::main().runFor(2.0);
  EXPECT_TRUE(seen.samples.empty());
}

TEST(CMMotionManager, StartingWhileActiveReplacesTheHandlerAndKeepsTheSampling) {
  useReplay();
  CMMotionManager manager;
  manager.setAccelerometerUpdateInterval(0.2);
  Seen first, second;
  manager.startAccelerometerUpdatesToQueue(nullptr, first.handler());
  RunLoop::main().runFor(0.25);
  // The first handler has had its tick at 0.2. A fresh start of the sampling would put the next
  // tick at 0.45 with y at 0.2; going on puts it at 0.4 with y at 0.4.
  manager.startAccelerometerUpdatesToQueue(nullptr, second.handler());
  RunLoop::main().runFor(0.2);
  EXPECT_EQ(first.samples.size(), 1u);
  ASSERT_EQ(second.samples.size(), 1u);
  EXPECT_DOUBLE_EQ(second.samples[0].second, 0.4);  // the sampling went on from where it was

  // Stopping a manager that is not running, or twice, changes nothing.
  manager.stopAccelerometerUpdates();
  manager.stopAccelerometerUpdates();
  CMMotionManager idle;
  idle.stopAccelerometerUpdates();
  EXPECT_FALSE(idle.isAccelerometerActive());
}

TEST(CMMotionManager, HandlersRunOnTheCallersQueueAndNeverAfterStop) {
  useReplay();
  CMMotionManager manager;
  manager.setAccelerometerUpdateInterval(0.1);
  auto queue = std::make_shared<OperationQueue>(1);
  std::mutex mutex;
  int calls = 0;
  bool onMain = false;
  manager.startAccelerometerUpdatesToQueue(queue, [&](const std::optional<CMAccelerometerData>&, const NSError&) {
    // The handler runs off the main thread while the test reads the same variables, so both sides
    // take the lock.
    std::lock_guard lock(mutex);
    ++calls;
    onMain = onMain || Dispatch::isMainThread();
  });
  RunLoop::main().runFor(0.55);
  // Running the loop only puts the calls on the queue; the count is complete once the queue has
  // finished them.
  queue->waitUntilAllOperationsAreFinished();
  std::unique_lock lock(mutex);
  EXPECT_EQ(calls, 6);  // five samples and the recorded error
  // Released before the loop runs again: a handler blocked on the mutex would keep the queue from
  // ever finishing.
  lock.unlock();
  // Samples queued but not yet handled when stop returns are dropped with the handler.
  RunLoop::main().runFor(0.1);
  manager.stopAccelerometerUpdates();
  queue->waitUntilAllOperationsAreFinished();
  lock.lock();
  const int atStop = calls;
  lock.unlock();
  RunLoop::main().runFor(1.0);
  queue->waitUntilAllOperationsAreFinished();
  lock.lock();
  EXPECT_EQ(calls, atStop);
  // The extra 0.1 s reaches 0.65 s and holds one more tick, at 0.6. Its call either ran before the
  // stop, making 7, or was dropped, leaving 6.
  EXPECT_LE(atStop, 7);
  EXPECT_FALSE(onMain);
}

TEST(CMMotionManager, AHandlerMayStopItsOwnUpdates) {
  useReplay();
  CMMotionManager manager;
  manager.setAccelerometerUpdateInterval(0.1);
  int calls = 0;
  manager.startAccelerometerUpdatesToQueue(nullptr, [&](const std::optional<CMAccelerometerData>&, const NSError&) {
    ++calls;
    // The stop comes from inside the very handler it removes. One second at 0.1 s would bring
    // about ten calls, so a count of one shows that it took effect at once.
    manager.stopAccelerometerUpdates();
  });
  RunLoop::main().runFor(1.0);
  EXPECT_EQ(calls, 1);
}

// The shipped recordings, read as the step counter reads them: five samples a second, a step when any axis
// passes 1.2 g.
TEST(CMMotionManager, ShippedRecordingsWalkAtTwoStepsASecondAndLieStill) {
  struct Case {
    const char* name;
    int minimumSteps;
    int maximumSteps;
  };
  // Twenty seconds at two steps a second make 40 steps, and the bounds allow four either way.
  // Lying still allows none: gravity alone is about 1 g, below the 1.2 g threshold.
  for (const Case& c :
       {Case{"Recordings/accelerometer-walking", 36, 44}, Case{"Recordings/accelerometer-lying-still", 0, 0}}) {
    const QString path = Bundle::mainBundle().pathForResource(c.name, "csv");
    // Replaces the factory for this row; the manager is created after it and so reads this row's
    // recording.
    CMMotionManager::setSourceFactory([path] { return AccelerometerReplaySource::fromFile(path); });
    CMMotionManager manager;
    manager.setAccelerometerUpdateInterval(0.2);
    int steps = 0;
    manager.startAccelerometerUpdatesToQueue(nullptr,
                                             [&](const std::optional<CMAccelerometerData>& data, const NSError&) {
                                               const CMAcceleration a = data->acceleration;
                                               if (std::abs(a.x) > 1.2 || std::abs(a.y) > 1.2 || std::abs(a.z) > 1.2)
                                                 ++steps;
                                             });
    RunLoop::main().runFor(20.0);
    manager.stopAccelerometerUpdates();
    EXPECT_GE(steps, c.minimumSteps) << c.name;
    EXPECT_LE(steps, c.maximumSteps) << c.name;
  }
}

}  // namespace

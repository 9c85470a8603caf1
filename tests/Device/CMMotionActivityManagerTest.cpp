/*
 * Replays a short activity recording through the manager and checks which rows become records and
 * when the handler gets them. A manager takes its source from the class-wide factory or from the
 * motionActivityRecording setting, so a case sets these before it starts updates. Deliveries come
 * while the main run loop is run: the cases move time on with runFor and then look at what
 * arrived.
 */
#include "Device/CMMotionActivityManager.h"

#include "Foundation/Bundle.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kActivityRecording =
    "0,stationary,high\n"
    "2,walking+automotive,low\n"
    "3,none,medium\n"
    "4,flying,high\n"   // not a kind
    "5,running,sure\n"  // not a confidence
    "6,running,high\n";

TEST(MotionActivityReplaySource, ReadsKindsAndConfidence) {
  const auto records = MotionActivityReplaySource::parse(TimedRecording::parse(kActivityRecording));
  // Six rows go in and the two marked ones are dropped whole, so records[3] is the row at 6 s.
  ASSERT_EQ(records.size(), 4);
  EXPECT_TRUE(records[0].activity.stationary);
  EXPECT_EQ(records[0].activity.confidence, CMMotionActivityConfidence::High);
  const CMMotionActivity both = records[1].activity;
  EXPECT_TRUE(both.walking && both.automotive && !both.running && !both.stationary);
  EXPECT_EQ(both.confidence, CMMotionActivityConfidence::Low);
  const CMMotionActivity none = records[2].activity;
  EXPECT_FALSE(none.walking || none.running || none.automotive || none.stationary || none.unknown || none.cycling);
  EXPECT_DOUBLE_EQ(records[3].time, 6.0);
}

TEST(CMMotionActivityManager, UnavailableUnlessARecordingIsConfigured) {
  CMMotionActivityManager::useDefaultSource();
  EXPECT_FALSE(CMMotionActivityManager::isActivityAvailable());
  // A path that names no file counts as no recording, and a start without a source leaves the
  // manager inactive.
  Settings::setValue("motionActivityRecording", "/nonexistent/activity.csv");
  EXPECT_FALSE(CMMotionActivityManager::isActivityAvailable());
  CMMotionActivityManager idle;
  int calls = 0;
  idle.startActivityUpdatesToQueue(nullptr, [&](const CMMotionActivity&) { ++calls; });
  RunLoop::main().runFor(5.0);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(idle.isActive());

  Settings::setValue("motionActivityRecording",
                     Bundle::mainBundle().pathForResource("Recordings/motion-activity", "csv"));
  EXPECT_TRUE(CMMotionActivityManager::isActivityAvailable());
}

TEST(CMMotionActivityManager, DeliversRecordsAtTheirTimesAndStops) {
  CMMotionActivityManager::setSourceFactory([] {
    return std::make_shared<MotionActivityReplaySource>(
        MotionActivityReplaySource::parse(TimedRecording::parse(kActivityRecording)));
  });
  CMMotionActivityManager manager;
  std::vector<CMMotionActivity> seen;
  const double start = RunLoop::main().now();
  manager.startActivityUpdatesToQueue(nullptr, [&](const CMMotionActivity& activity) { seen.push_back(activity); });
  RunLoop::main().runFor(0.01);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].stationary);
  // The clock now stands 3.01 s after the start: the rows at 2 and 3 s are due, the one at 6 s is
  // not.
  RunLoop::main().runFor(3.0);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_DOUBLE_EQ(seen[1].startDate - start, 2.0);
  EXPECT_DOUBLE_EQ(seen[2].startDate - start, 3.0);

  manager.stopActivityUpdates();
  EXPECT_FALSE(manager.isActive());
  // Ten more seconds pass the row at 6 s, which would arrive here if its delivery had outlived the
  // stop.
  RunLoop::main().runFor(10.0);
  EXPECT_EQ(seen.size(), 3u);
}

}  // namespace

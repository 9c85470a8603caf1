/*
 * Drives the step detector and the motion detector with replayed accelerometer, location and
 * activity recordings, and checks what reaches their blocks and delegate. Both detectors are
 * process-wide, so the fixture drops them before and after each case and clears the source
 * factories at the end. Cases that replay data install the factory before they first ask for a
 * detector, start it, then turn the main run loop so that callbacks can arrive. The classification
 * rules are checked by direct calls, with no run loop involved.
 */
#include "Activity/Motion/PdLocationManager.h"
#include "Activity/Motion/PdMotionDetector.h"
#include "Activity/Motion/PdStepDetector.h"

#include "Device/AccelerometerReplaySource.h"
#include "Device/CMMotionActivityManager.h"
#include "Device/CMMotionManager.h"
#include "Device/LocationReplaySource.h"
#include "Device/MotionActivityReplaySource.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"

#include <gtest/gtest.h>

// Fresh process-wide detectors for each case.
class PdStepDetectorTestAPI {
public:
  // Empties the holder behind sharedInstance(), so a reference taken before this call must not be
  // used after it.
  static void forget() { PdStepDetector::instance().reset(); }
};

class PdMotionDetectorTestAPI {
public:
  // The hardware answer is static state kept beside the instance; dropping the detector alone
  // would carry it into the next case.
  static void forget() {
    PdMotionDetector::instance().reset();
    PdMotionDetector::hardwareAnswer().reset();
  }
  // Writes the private reading directly, so a case can feed detectShaking() without an
  // accelerometer source.
  static void setAcceleration(PdMotionDetector& detector, const CMAcceleration& a) { detector.acceleration_ = a; }
};

namespace {

// Five samples a second, as the step detector asks for; `error` lines fail a sample.
void replayAccelerometer(const QByteArray& recording) {
  // The recording is captured by value because the factory runs after this function has returned.
  // Each call parses it again and builds a separate source.
  CMMotionManager::setSourceFactory([recording] {
    return std::make_shared<AccelerometerReplaySource>(
        AccelerometerReplaySource::parse(TimedRecording::parse(recording)));
  });
}

// Puts a time before each sample: the third one, at index 2, becomes a line starting with "0.4,".
// A sample may also be an error entry, since the text after the time is passed on untouched.
QByteArray samplesEveryFifthOfASecond(const QList<QByteArray>& samples) {
  QByteArray text;
  for (int i = 0; i < samples.size(); ++i) text += QByteArray::number(i * 0.2) + ',' + samples[i] + '\n';
  return text;
}

class MotionDetectorsTest : public ::testing::Test {
protected:
  void SetUp() override { forgetAll(); }
  // The detectors are stopped while they still exist and dropped afterwards. Empty factories then
  // replace the ones holding this case's recordings.
  void TearDown() override {
    PdStepDetector::sharedInstance().stopDetection();
    PdMotionDetector::sharedInstance().stopDetection();
    forgetAll();
    CMMotionManager::setSourceFactory({});
    CMMotionActivityManager::setSourceFactory({});
    CLLocationManager::setSourceFactory({});
  }
  static void forgetAll() {
    PdStepDetectorTestAPI::forget();
    PdMotionDetectorTestAPI::forget();
    // Handles work already queued on the main loop now, so that it does not run in the middle of
    // the next case.
    RunLoop::main().runPending();
  }
};

}  // namespace

// Each axis is judged by its own absolute value, not by the length of the vector: {1.2, 0.5, -1.2}
// is about 1.77 long and still no step, while -1.3 on one axis is enough.
TEST_F(MotionDetectorsTest, AStepIsASampleWithAnAxisStrictlyBeyondTheThreshold) {
  struct Case {
    CMAcceleration sample;
    bool step;
  } const cases[] = {
      {{0.0, 0.0, -1.0}, false}, {{0.1, 1.25, 0.3}, true},
      {{-1.3, 0.0, 0.0}, true},  {{1.2, 0.5, -1.2}, false},  // exactly 1.2 is no step
      {{0.0, 0.0, -1.21}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PdStepDetector::isStep(c.sample), c.step) << c.sample.x << ", " << c.sample.y << ", " << c.sample.z;
  }
}

TEST_F(MotionDetectorsTest, EveryQualifyingSampleOfAWalkIsOneStepAndErrorsPassThrough) {
  // Ten qualifying samples in two seconds, a still one, a failed one, then one more step.
  QList<QByteArray> walk(10, "0.2,1.4,-0.9");
  // These three land at 2.0, 2.2 and 2.4 seconds. The last step comes after the failed sample, so
  // it also shows that an error does not end detection.
  walk << "0,0,-1"
       << "error,104"
       << "0,-1.6,0";
  replayAccelerometer(samplesEveryFifthOfASecond(walk));
  auto& detector = PdStepDetector::sharedInstance();
  int steps = 0;
  std::vector<qint64> errors;
  detector.startDetectionWithUpdateBlock([&](const std::optional<NSError>& error) {
    if (error) {
      errors.push_back(error->code());
    } else {
      ++steps;
    }
  });
  EXPECT_TRUE(detector.isDetecting());
  EXPECT_DOUBLE_EQ(detector.motionManager()->accelerometerUpdateInterval(), 0.2);
  // Ten walking samples and the final one make eleven. As the eleventh is also the last sample,
  // the error before it has been delivered when the wait ends; five seconds is only the upper
  // limit.
  RunLoop::main().runUntil([&] { return steps == 11; }, 5.0);
  EXPECT_EQ(steps, 11);
  EXPECT_EQ(errors, std::vector<qint64>{104});
}

TEST_F(MotionDetectorsTest, ASecondStartKeepsTheRunningBlockUntilAStop) {
  // Every sample is a step, 1.5 being beyond 1.2, so the counters tell which block is receiving.
  replayAccelerometer(samplesEveryFifthOfASecond(QList<QByteArray>(50, "1.5,0,0")));
  auto& detector = PdStepDetector::sharedInstance();
  detector.stopDetection();  // never started: nothing happens
  EXPECT_FALSE(detector.isDetecting());
  int first = 0;
  int second = 0;
  detector.startDetectionWithUpdateBlock([&](const std::optional<NSError>&) { ++first; });
  detector.startDetectionWithUpdateBlock([&](const std::optional<NSError>&) { ++second; });
  RunLoop::main().runUntil([&] { return first >= 3; }, 5.0);
  EXPECT_GE(first, 3);
  EXPECT_EQ(second, 0);

  detector.stopDetection();
  RunLoop::main().runFor(1.0);
  // The count is taken a second after the stop, so a callback still queued at that moment is not
  // mistaken for the old block running on after the restart.
  const int firstAtStop = first;
  detector.startDetectionWithUpdateBlock([&](const std::optional<NSError>&) { ++second; });
  RunLoop::main().runUntil([&] { return second >= 2; }, 5.0);
  EXPECT_GE(second, 2);
  EXPECT_EQ(first, firstAtStop);
}

// Shaking shifts the bands. Without it, 0.3 to 1.9 is walking and 1.95 is already automotive; with
// it, 1.0 to 7.5 is running and 7.6 is automotive. A speed of 0.2 is not moving either way.
TEST_F(MotionDetectorsTest, SpeedBandsIncludeTheirTop) {
  struct Case {
    double speed;
    bool shaking;
    PdMotionType type;
  } const cases[] = {
      {0.2, false, PdMotionTypeNotMoving},   {0.2, true, PdMotionTypeNotMoving},
      {0.3, false, PdMotionTypeWalking},     {1.0, false, PdMotionTypeWalking},
      {1.0, true, PdMotionTypeRunning},      {1.9, false, PdMotionTypeWalking},  // the walking band's top
      {1.95, false, PdMotionTypeAutomotive}, {5.0, false, PdMotionTypeAutomotive},
      {5.0, true, PdMotionTypeRunning},      {7.5, true, PdMotionTypeRunning},
      {7.6, true, PdMotionTypeAutomotive},   {10.0, false, PdMotionTypeAutomotive},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PdMotionDetector::motionTypeForSpeed(c.speed, c.shaking), c.type) << c.speed << " " << c.shaking;
  }
}

TEST_F(MotionDetectorsTest, AWindowOfAHundredSamplesIsShakingWhenOneReachesTheLimit) {
  // Since 0.6² + 0.8² = 1, the vector's length equals the magnitude asked for. A magnitude of 3.4
  // is spread as 2.04 and 2.72 and stays under the limit, which 3.5 reaches.
  const auto around = [](double magnitude) { return CMAcceleration{0.0, magnitude * 0.6, magnitude * 0.8}; };
  EXPECT_TRUE(PdMotionDetector::windowIsShaking({around(1.0), {3.5, 0.0, 0.0}}));
  EXPECT_FALSE(PdMotionDetector::windowIsShaking({around(1.0), around(3.4)}));
  EXPECT_FALSE(PdMotionDetector::windowIsShaking({}));

  // The first hundred ticks collect, the next one judges: a strong sample at the last tick still counts.
  auto& detector = PdMotionDetector::sharedInstance();
  // The detector is not started, so the only ticks are the ones made here and the count stays
  // exact.
  for (int tick = 1; tick <= 99; ++tick) detector.detectShaking();
  PdMotionDetectorTestAPI::setAcceleration(detector, {0.0, 0.0, -4.0});
  detector.detectShaking();
  EXPECT_FALSE(detector.isShaking());
  detector.detectShaking();
  EXPECT_TRUE(detector.isShaking());
  // The next window starts empty: still samples clear the verdict.
  PdMotionDetectorTestAPI::setAcceleration(detector, {0.0, 0.0, -1.0});
  // A hundred ticks to collect and one to judge. Were the strong sample carried over from the
  // previous window, the verdict would still be shaking.
  for (int tick = 1; tick <= 101; ++tick) detector.detectShaking();
  EXPECT_FALSE(detector.isShaking());
}

namespace {

// The two overrides differ only in their second argument: one records changes of type, the other
// the speed of each location passed on.
struct MotionListener : PdMotionDetectorDelegate {
  std::vector<PdMotionType> types;
  std::vector<double> speeds;
  void motionDetector(PdMotionDetector&, PdMotionType changed) override { types.push_back(changed); }
  void motionDetector(PdMotionDetector&, const CLLocation& location) override { speeds.push_back(location.speed()); }
};

// Only the speed varies between fixes, so a change in the reported type cannot come from position
// or accuracy.
CLLocation movingAt(double speed) {
  return CLLocation({39.9, 116.4}, 50.0, 5.0, 5.0, 0.0, speed, QDateTime::currentDateTimeUtc());
}

}  // namespace

// Five fixes give three reports: -1.0 and 0.1 together yield one "not moving", 1.0 starts walking,
// 1.2 is still walking and stays silent, and 5.0 without shaking is automotive. The delegate still
// gets all five speeds, the negative one included.
TEST_F(MotionDetectorsTest, LocationSpeedsClassifyAndOnlyChangesAreReported) {
  QList<LocationReplaySource::Fix> fixes;
  const QList<double> speeds{-1.0, 0.1, 1.0, 1.2, 5.0};
  for (int i = 0; i < speeds.size(); ++i) fixes.append({double(i), movingAt(speeds[i])});
  CLLocationManager::setSourceFactory([fixes] { return std::make_shared<LocationReplaySource>(fixes); });
  auto& detector = PdMotionDetector::sharedInstance();
  auto listener = std::make_shared<MotionListener>();
  detector.delegate = listener;
  std::vector<PdMotionType> blockTypes;
  detector.motionTypeChangedBlock = [&](PdMotionType type) { blockTypes.push_back(type); };

  detector.startDetection();
  EXPECT_TRUE(PdLocationManager::sharedInstance().locationType() & PdLocationManager::kStandardBit);
  // The last fix is due at four seconds; the extra half second lets it be handled.
  RunLoop::main().runFor(4.5);

  EXPECT_EQ(listener->speeds, (std::vector<double>{-1.0, 0.1, 1.0, 1.2, 5.0}));
  const std::vector<PdMotionType> expected{PdMotionTypeNotMoving, PdMotionTypeWalking, PdMotionTypeAutomotive};
  EXPECT_EQ(listener->types, expected);
  EXPECT_EQ(blockTypes, expected);
  EXPECT_DOUBLE_EQ(detector.currentSpeed(), 5.0);

  // Stopping ends the shake timer and the standard location updates.
  const auto timer = detector.shakeDetectingTimer();
  detector.stopDetection();
  EXPECT_FALSE(timer->isValid());
  EXPECT_FALSE(detector.isDetecting());
  EXPECT_FALSE(PdLocationManager::sharedInstance().locationType() & PdLocationManager::kStandardBit);
}

// A second start invalidates the running timer and sets up another, so two timers never tick into
// the same window. The repeated stop at the end must change nothing.
TEST_F(MotionDetectorsTest, ARestartKeepsOneShakeTimer) {
  auto& detector = PdMotionDetector::sharedInstance();
  detector.startDetection();
  const auto first = detector.shakeDetectingTimer();
  detector.startDetection();
  EXPECT_FALSE(first->isValid());
  EXPECT_TRUE(detector.shakeDetectingTimer()->isValid());
  detector.stopDetection();
  detector.stopDetection();
  EXPECT_FALSE(detector.isDetecting());
}

// An activity flagged both walking and automotive counts as walking. Low confidence does not
// disqualify an entry, as the stationary one is still reported.
TEST_F(MotionDetectorsTest, TheActivityServiceDecidesWhenAskedAndAvailable) {
  CMMotionActivityManager::setSourceFactory([] {
    return std::make_shared<MotionActivityReplaySource>(MotionActivityReplaySource::parse(
        TimedRecording::parse("0,walking+automotive,high\n1,none,low\n2,running,high\n3,stationary,low\n")));
  });
  auto& detector = PdMotionDetector::sharedInstance();
  detector.useM7IfAvailable = true;
  std::vector<PdMotionType> types;
  detector.motionTypeChangedBlock = [&](PdMotionType type) { types.push_back(type); };
  detector.startDetection();
  RunLoop::main().runFor(3.5);
  // "none" changes nothing; speeds never decide on this path.
  EXPECT_EQ(types, (std::vector<PdMotionType>{PdMotionTypeWalking, PdMotionTypeRunning, PdMotionTypeNotMoving}));
  detector.calculateMotionType();
  // Gives a report queued by the direct calculation the chance to arrive before the count is
  // compared.
  RunLoop::main().runPending();
  EXPECT_EQ(types.size(), 3u);
}

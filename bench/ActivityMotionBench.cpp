// The step and motion detectors over one hour of accelerometer samples at the rates they ask for (the step
// detector five a second through its serial queue; the motion detector a hundred a second with its shake timer
// ticking as often), on the virtual clock. The counter is the cost of one sample, queue hops and timers included.

#include "Activity/Motion/PdMotionDetector.h"
#include "Activity/Motion/PdStepDetector.h"

#include "Device/AccelerometerReplaySource.h"
#include "Device/CMMotionManager.h"
#include "Device/LocationManager.h"
#include "Foundation/RunLoop.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr double kHour = 3600.0;

// A walk: the vertical axis swings around -1 g and passes 1.2 g about once a second.
void replayHourOfWalking(double rate) {
  const int count = int(kHour * rate);
  QList<AccelerometerReplaySource::Sample> samples;
  samples.reserve(count);
  for (int i = 0; i < count; ++i) {
    const double t = i / rate;
    AccelerometerReplaySource::Sample sample;
    sample.time = t;
    sample.acceleration = CMAcceleration{0.1 * std::sin(t), 0.2, -1.0 - 0.3 * std::sin(2 * M_PI * t)};
    samples.append(sample);
  }
  CMMotionManager::setSourceFactory([samples] { return std::make_shared<AccelerometerReplaySource>(samples); });
}

void BM_StepDetectorHourOfSamples(benchmark::State& state) {
  RunLoop::main().useVirtualClock();
  replayHourOfWalking(5.0);
  qint64 steps = 0;
  for (auto _ : state) {
    auto& detector = PdStepDetector::sharedInstance();
    detector.startDetectionWithUpdateBlock([&](const std::optional<NSError>&) { ++steps; });
    RunLoop::main().runFor(kHour);
    detector.stopDetection();
    RunLoop::main().runPending();
  }
  state.counters["per_sample"] = benchmark::Counter(double(state.iterations()) * kHour * 5.0,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["steps"] = double(steps) / double(state.iterations());
  CMMotionManager::useDefaultSource();
}
BENCHMARK(BM_StepDetectorHourOfSamples)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MotionDetectorHourOfSamples(benchmark::State& state) {
  RunLoop::main().useVirtualClock();
  replayHourOfWalking(100.0);
  // No positioning service: the speed stays unknown and the shake analysis decides.
  CLLocationManager::setSourceFactory({});
  for (auto _ : state) {
    auto& detector = PdMotionDetector::sharedInstance();
    detector.startDetection();
    RunLoop::main().runFor(kHour);
    detector.stopDetection();
    RunLoop::main().runPending();
  }
  state.counters["per_sample"] = benchmark::Counter(double(state.iterations()) * kHour * 100.0,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  CMMotionManager::useDefaultSource();
}
BENCHMARK(BM_MotionDetectorHourOfSamples)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

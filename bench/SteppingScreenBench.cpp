// The stepping screen visited ten times on the virtual clock: pushed from the run check-in (activity 11, served by
// the local content server) with the replayed walking recording, counting for half a minute, left through its
// "离开" alert. The counters are the run loop's waiting timers and delayed calls before the first visit, while a
// visit counts and after each one, the fewest steps a visit counted and the time one visit costs. A screen that leaves
// a timer behind (the 100 Hz motion timer, the strip's tick) makes the count climb visit after visit; the benchmark
// then fails.

#include "DevServer.h"
#include "Activity/Motion/PdMotionDetector.h"
#include "Activity/Motion/PdStepDetector.h"
#include "Activity/VLVorlaMyActivityStepingViewController.h"
#include "Activity/VLVorlaMyActivityViewController.h"
#include "Device/CMMotionManager.h"
#include "Device/LocationManager.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Other/VLLoginSingle.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIWindow.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <vector>

namespace {

constexpr int kSteppingVisits = 10;
constexpr double kSteppingSeconds = 30;
const QString kAccelerometerSourceKey = QStringLiteral("accelerometerSource");

// A logged-in user on the local content server, the accelerometer replaying the walking recording and no
// positioning service, as long as it lives; the settings it changed are restored afterwards.
class SteppingSession {
public:
  SteppingSession() : previousSource_(Settings::stringValue(kAccelerometerSourceKey)) {
    server_.start();
    Settings::setValue(QStringLiteral("serverRoot"), server_.rootUrl());
    auto session = std::make_shared<VLLoginSingle>();
    session->isLogined = true;
    session->userID = 9002;
    VLLoginSingle::newinstanceWith(session);
    Settings::setValue(kAccelerometerSourceKey, QStringLiteral("replay"));
    PdStepDetector::sharedInstance().setMotionManager(std::make_shared<CMMotionManager>());
    CLLocationManager::setSourceFactory({});
  }
  ~SteppingSession() {
    UIWindow::resetAll();
    PdStepDetector::sharedInstance().stopDetection();
    PdMotionDetector::sharedInstance().stopDetection();
    RunLoop::main().runPending();
    if (previousSource_.isEmpty()) {
      Settings::removeValue(kAccelerometerSourceKey);
    } else {
      Settings::setValue(kAccelerometerSourceKey, previousSource_);
    }
    PdStepDetector::sharedInstance().setMotionManager(std::make_shared<CMMotionManager>());
    CLLocationManager::useDefaultSource();
    VLLoginSingle::newinstanceWith(std::make_shared<VLLoginSingle>());
  }
  SteppingSession(const SteppingSession&) = delete;
  SteppingSession& operator=(const SteppingSession&) = delete;

private:
  DevServer server_;
  QString previousSource_;
};

// The run check-in in a navigation controller filling a key window, its page loaded.
std::shared_ptr<VLVorlaMyActivityViewController> showRunCheckIn() {
  auto screen = std::make_shared<VLVorlaMyActivityViewController>();
  screen->setActivityID(11);
  screen->setActivityName(QStringLiteral("Vorla公益跑"));
  auto window = std::make_shared<UIWindow>(UIScreen::mainScreen().bounds());
  window->setRootViewController(std::make_shared<UINavigationController>(screen));
  window->makeKeyAndVisible();
  RunLoop::main().runFor(0.5);
  RunLoop::main().runUntil([] { return RunLoop::main().externalWork() == 0; }, 5);
  RunLoop::main().runFor(0.5);
  return screen;
}

struct SteppingVisit {
  qint32 steps = 0;
  std::size_t waitingWhileCounting = 0;
};

SteppingVisit visitStepping(VLVorlaMyActivityViewController& screen) {
  screen.startStep();
  auto stepping = screen.stepingViewController();
  RunLoop::main().runFor(kSteppingSeconds);
  const SteppingVisit visit{stepping->stepCount(), RunLoop::main().scheduledTaskCount()};
  stepping->popVorlaAdd();
  stepping->clickedButtonAtIndex(*stepping->leaveAlert(), 0);  // "离开"
  stepping->leaveAlert()->dismissWithClickedButtonIndex(0, false);
  RunLoop::main().runFor(1.0);
  return visit;
}

void BM_SteppingScreenTenVisits(benchmark::State& state) {
  RunLoop::main().useVirtualClock();
  UIScreen::mainScreen().reset();
  const SteppingSession session;
  auto screen = showRunCheckIn();
  const std::size_t before = RunLoop::main().scheduledTaskCount();
  std::vector<std::size_t> counts;
  qint32 fewestSteps = 0;
  std::size_t waitingWhileCounting = 0;
  for (auto _ : state) {
    counts.clear();
    for (int visit = 0; visit < kSteppingVisits; ++visit) {
      const SteppingVisit done = visitStepping(*screen);
      fewestSteps = visit == 0 ? done.steps : std::min(fewestSteps, done.steps);
      waitingWhileCounting = std::max(waitingWhileCounting, done.waitingWhileCounting);
      counts.push_back(RunLoop::main().scheduledTaskCount());
    }
  }
  state.counters["before"] = double(before);
  // The most seen while a visit counted: what a leak would leave behind.
  state.counters["while_counting"] = double(waitingWhileCounting);
  for (int visit = 0; visit < kSteppingVisits; ++visit) {
    state.counters[QStringLiteral("visit_%1").arg(visit + 1, 2, 10, QLatin1Char('0')).toStdString()] =
        double(counts.at(visit));
  }
  state.counters["fewest_steps"] = fewestSteps;
  state.counters["per_visit"] = benchmark::Counter(double(state.iterations()) * kSteppingVisits,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  if (fewestSteps == 0) {
    state.SkipWithError("a visit counted no steps of the replayed walk");
  } else if (std::count(counts.begin(), counts.end(), counts.front()) != kSteppingVisits) {
    state.SkipWithError("the run loop's timer count changed from visit to visit");
  }
}
BENCHMARK(BM_SteppingScreenTenVisits)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

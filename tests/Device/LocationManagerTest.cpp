/*
 * Drives CLLocationManager with replayed fixes and checks what a recording delegate collects.
 * Authorization status, the configured answer, the services switch and the source factory are set
 * through static calls, so they apply across managers. Tests that need particular values set them
 * before creating a manager. Nothing is expected to arrive until the main run loop is pumped with
 * runPending or runFor, so assertions follow a pump, and the chosen duration decides which fixes
 * have come due.
 */
#include "Device/LocationManager.h"
#include "Device/LocationReplaySource.h"

#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Keeps callbacks in arrival order. fixManagers grows once per callback while fixes grows once per
// location, so their indexes match only while each callback carries a single fix.
class Recorder : public CLLocationManagerDelegate {
public:
  void locationManager(CLLocationManager& manager, const QList<CLLocation>& locations) override {
    fixes += locations;
    fixManagers.append(&manager);
  }
  void locationManager(CLLocationManager&, const NSError& error) override {
    EXPECT_EQ(error.domain(), kCLErrorDomain);
    errors.append(error.code());
  }
  void locationManager(CLLocationManager&, CLAuthorizationStatus status) override { statuses.append(status); }

  QList<CLLocation> fixes;
  QList<CLLocationManager*> fixManagers;
  QList<qint64> errors;
  QList<CLAuthorizationStatus> statuses;
};

// A point `metres` north of a fixed start in Beijing.
CLLocation north(double metres) { return CLLocation(39.9 + metres / 111195.0, 116.4); }

// One fix a second at the given distances from the start.
void replay(const QList<double>& metres) {
  QList<LocationReplaySource::Fix> fixes;
  // The index doubles as the offset in seconds: {0, 6, 12} means 0 m at 0 s, 6 m at 1 s and 12 m
  // at 2 s.
  for (int i = 0; i < metres.size(); ++i) fixes.append({double(i), north(metres[i])});
  // The list is captured by value because the factory runs after this function has returned. Each
  // call builds a new source holding the full list.
  CLLocationManager::setSourceFactory([fixes] { return std::make_shared<LocationReplaySource>(fixes); });
}

struct Subject {
  std::shared_ptr<CLLocationManager> manager = CLLocationManager::create();
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
  // The test keeps its own reference to the recorder, so results stay readable after the manager
  // is released.
  Subject() { manager->setDelegate(recorder); }
};

using Status = CLAuthorizationStatus;

TEST(CLLocationManager, DelegateHearsTheStatusAndEveryAnswer) {
  Subject a, b;
  RunLoop::main().runPending();
  EXPECT_EQ(a.recorder->statuses, QList<Status>{Status::NotDetermined});
  // Only a asks, yet both recorders must hear the change, because the status is shared. The new
  // status is readable at once, before the loop runs.
  a.manager->requestWhenInUseAuthorization();
  EXPECT_EQ(CLLocationManager::authorizationStatus(), Status::AuthorizedWhenInUse);
  // Once decided, a further request changes nothing.
  b.manager->requestAlwaysAuthorization();
  RunLoop::main().runPending();
  EXPECT_EQ(a.recorder->statuses, (QList<Status>{Status::NotDetermined, Status::AuthorizedWhenInUse}));
  EXPECT_EQ(b.recorder->statuses, a.recorder->statuses);
  CLLocationManager::setAuthorizationStatus(Status::Denied);
  RunLoop::main().runPending();
  EXPECT_EQ(b.recorder->statuses.last(), Status::Denied);
}

TEST(CLLocationManager, RequestsMoveNotDeterminedToTheConfiguredAnswer) {
  struct Case {
    Status answer;
    bool always;
    Status result;
  };
  // The answer caps what a request can yield: a when-in-use request answered with AuthorizedAlways
  // still gives AuthorizedWhenInUse. Refusals pass through unchanged.
  const Case cases[] = {
      {Status::AuthorizedWhenInUse, false, Status::AuthorizedWhenInUse},
      {Status::AuthorizedAlways, false, Status::AuthorizedWhenInUse},
      {Status::AuthorizedAlways, true, Status::AuthorizedAlways},
      {Status::Denied, true, Status::Denied},
      {Status::Restricted, false, Status::Restricted},
  };
  for (const Case& c : cases) {
    // A request only has an effect while the status is undetermined, so each case has to undo the
    // previous decision.
    CLLocationManager::setAuthorizationStatus(Status::NotDetermined);
    CLLocationManager::setAuthorizationAnswer(c.answer);
    auto manager = CLLocationManager::create();
    c.always ? manager->requestAlwaysAuthorization() : manager->requestWhenInUseAuthorization();
    EXPECT_EQ(CLLocationManager::authorizationStatus(), c.result) << int(c.answer) << " " << c.always;
  }
}

TEST(CLLocationManager, DistanceFilterMeasuresFromTheLastDeliveredFix) {
  CLLocationManager::setAuthorizationStatus(Status::AuthorizedWhenInUse);
  // 6 m and 12 m are each less than 10 m from their predecessor but 12 m is 12 m from the delivered start.
  replay({0, 6, 12, 30, 35, 100});
  Subject s;
  s.manager->setDistanceFilter(10.0);
  EXPECT_FALSE(s.manager->location().has_value());
  s.manager->startUpdatingLocation();
  // 3.5 s covers the fixes at 0, 1, 2 and 3 s. 0 m is delivered, 6 m is dropped, 12 m passes, and
  // 30 m passes at 18 m from the last delivery.
  RunLoop::main().runFor(3.5);
  ASSERT_EQ(s.recorder->fixes.size(), 3);
  EXPECT_EQ(s.recorder->fixes[1].coordinate(), north(12).coordinate());
  EXPECT_EQ(s.recorder->fixes[2].coordinate(), north(30).coordinate());
  EXPECT_EQ(s.manager->location()->coordinate(), north(30).coordinate());
  EXPECT_EQ(s.recorder->fixManagers.value(0), s.manager.get());
  // The third delivered fix was due at 3 s and the clock stands at 3.5 s, hence 500 ms ago.
  EXPECT_EQ(s.recorder->fixes[2].timestamp(), RunLoop::main().currentDate().addMSecs(-500));
  s.manager->stopUpdatingLocation();
  // The 100 m fix would clear the filter at 70 m from the last delivery, so an unchanged count
  // shows that stopping took effect.
  RunLoop::main().runFor(5.0);
  EXPECT_EQ(s.recorder->fixes.size(), 3);
  EXPECT_TRUE(s.recorder->errors.isEmpty());
}

TEST(CLLocationManager, WithoutAFilterEveryFixArrives) {
  CLLocationManager::setAuthorizationStatus(Status::AuthorizedAlways);
  // The repeated 0 m checks that a fix with no movement at all is still delivered.
  replay({0, 0, 1});
  Subject s;
  s.manager->startUpdatingLocation();
  RunLoop::main().runFor(5.0);
  EXPECT_EQ(s.recorder->fixes.size(), 3);
}

TEST(CLLocationManager, UpdatesWaitForTheAnswerAndEndWhenItIsTakenBack) {
  replay({0, 20, 40, 60, 80});
  Subject s;
  // Relies on the status being undetermined on entry. Starting is then neither an error nor a
  // source of fixes until a request is answered.
  s.manager->startUpdatingLocation();
  RunLoop::main().runFor(3.0);
  EXPECT_TRUE(s.recorder->fixes.isEmpty());
  EXPECT_TRUE(s.recorder->errors.isEmpty());
  s.manager->requestWhenInUseAuthorization();
  // Counted from the grant, the fixes at 0 s and 1 s fall within 1.5 s, which gives two.
  RunLoop::main().runFor(1.5);
  EXPECT_EQ(s.recorder->fixes.size(), 2);
  CLLocationManager::setAuthorizationStatus(Status::Denied);
  RunLoop::main().runFor(5.0);
  EXPECT_EQ(s.recorder->fixes.size(), 2);
  EXPECT_EQ(s.recorder->errors, QList<qint64>{kCLErrorDenied});
}

TEST(CLLocationManager, FailuresReachTheDelegate) {
  struct Case {
    Status status;
    bool servicesEnabled;
    bool hasSource;
    qint64 error;
  };
  const Case cases[] = {
      {Status::Denied, true, true, kCLErrorDenied},
      {Status::Restricted, true, true, kCLErrorDenied},
      {Status::AuthorizedWhenInUse, false, true, kCLErrorDenied},
      {Status::AuthorizedWhenInUse, true, false, kCLErrorLocationUnknown},
  };
  for (const Case& c : cases) {
    CLLocationManager::setAuthorizationStatus(c.status);
    // Set on every pass because the switch is shared: the third case turns it off and the fourth
    // needs it on again.
    CLLocationManager::setLocationServicesEnabled(c.servicesEnabled);
    if (c.hasSource) {
      replay({0, 100});
    } else {
      CLLocationManager::setSourceFactory({});
    }
    Subject s;
    s.manager->startUpdatingLocation();
    // Failures arrive on the run loop, not inside the call.
    EXPECT_TRUE(s.recorder->errors.isEmpty());
    RunLoop::main().runFor(3.0);
    // The list must hold exactly one error, so a failure may not repeat during the three seconds.
    EXPECT_EQ(s.recorder->errors, QList<qint64>{c.error}) << int(c.status);
    EXPECT_TRUE(s.recorder->fixes.isEmpty());
  }
}

TEST(CLLocationManager, SignificantChangesSkipSmallMoves) {
  CLLocationManager::setAuthorizationStatus(Status::AuthorizedAlways);
  // 300 and 499 are too close to 0, and 600 is delivered. 900 is only 300 m from 600 and is
  // skipped, then 1200 is 600 m away and passes.
  replay({0, 300, 499, 600, 900, 1200});
  Subject s;
  s.manager->startMonitoringSignificantLocationChanges();
  RunLoop::main().runFor(10.0);
  ASSERT_EQ(s.recorder->fixes.size(), 3);
  EXPECT_EQ(s.recorder->fixes[1].coordinate(), north(600).coordinate());
  EXPECT_EQ(s.recorder->fixes[2].coordinate(), north(1200).coordinate());
  EXPECT_TRUE(s.manager->isMonitoringSignificantLocationChanges());
  s.manager->stopMonitoringSignificantLocationChanges();
  EXPECT_FALSE(s.manager->isMonitoringSignificantLocationChanges());
}

TEST(CLLocationManager, DefaultSourceWalksTheConfiguredReplayLog) {
  CLLocationManager::setAuthorizationStatus(Status::AuthorizedWhenInUse);
  QTemporaryDir dir;
  const QString path = dir.filePath("walk.nmea");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      "$GPRMC,060500,A,3954.0000,N,11624.0000,E,,,020326,,\n$GPRMC,060502,A,3955.0000,N,11624.0000,E,,,020326,,\n");
  // Closing flushes the buffered text to disk before the source reads it.
  file.close();
  for (const QString& log : {path, dir.filePath("missing.nmea")}) {
    Settings::setValue("locationReplayLog", log);
    CLLocationManager::useDefaultSource();
    Subject s;
    s.manager->startUpdatingLocation();
    // The two sentences are stamped two seconds apart, so three seconds reach both. Latitude
    // 3955.0000 is degrees and minutes, 39 + 55/60. A missing log ends in the same error as having
    // no source.
    RunLoop::main().runFor(3.0);
    if (log == path) {
      ASSERT_EQ(s.recorder->fixes.size(), 2);
      EXPECT_DOUBLE_EQ(s.recorder->fixes[1].coordinate().latitude, 39.0 + 55.0 / 60.0);
      EXPECT_TRUE(s.recorder->errors.isEmpty());
    } else {
      EXPECT_EQ(s.recorder->errors, QList<qint64>{kCLErrorLocationUnknown});
    }
  }
}

TEST(CLLocationManager, AReleasedManagerTellsNobody) {
  CLLocationManager::setAuthorizationStatus(Status::AuthorizedAlways);
  replay({0, 100, 200});
  Subject s;
  s.manager->startUpdatingLocation();
  RunLoop::main().runFor(0.5);
  EXPECT_EQ(s.recorder->fixes.size(), 1);
  // Drops the test's reference half a second in, with two fixes still to come. The denial that
  // follows would give a live, updating manager an error, so the recorder must stay unchanged on
  // both counts.
  s.manager.reset();
  CLLocationManager::setAuthorizationStatus(Status::Denied);
  RunLoop::main().runFor(5.0);
  EXPECT_EQ(s.recorder->fixes.size(), 1);
  EXPECT_TRUE(s.recorder->errors.isEmpty());
}

}  // namespace

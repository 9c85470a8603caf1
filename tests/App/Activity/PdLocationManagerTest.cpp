/*
 * Checks the location manager, which runs two platform managers: one for standard updates and one
 * for significant changes. Standard fixes are stored and announced as notifications, significant
 * ones are dropped, and failures from both are announced. Each case starts with a new manager and
 * with the platform's static settings put back, since those outlive a manager. Cases that count
 * notifications create a Heard before the action under test and turn the main run loop where
 * delivery is asynchronous.
 */
#include "Activity/Motion/PdLocationManager.h"

#include "Device/LocationReplaySource.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"

#include <gtest/gtest.h>

// Gives each case a fresh process-wide manager.
class PdLocationManagerTestAPI {
public:
  static void forget() { PdLocationManager::instance().reset(); }
};

namespace {

using Status = CLAuthorizationStatus;

CLLocation at(double latitude) { return CLLocation(latitude, 116.4); }

// Every notification of the three names, in order.
struct Heard {
  // The observers capture this, so a Heard has to stay where it was constructed; a copy or a move
  // would leave them writing to the old object.
  Heard() {
    for (const QString& name : {kLocationDidChangedNotification, kLocationDidFailedNotification,
                                kLocationAuthorizationStatusChangedNotification}) {
      subscriptions.push_back(
          NotificationCenter::defaultCenter().addObserverForName(name, nullptr, [this](const Notification& n) {
            notes.append(n);
            if (n.name == kLocationDidChangedNotification) {
              // The latitude is read during delivery because the notification carries a bare
              // pointer, which need not outlive the post. The cast relies on this one name having
              // a CLLocation as its object.
              objectLatitudes.append(static_cast<const CLLocation*>(n.object)->coordinate().latitude);
            }
          }));
    }
  }
  QList<Notification> named(const QString& name) const {
    QList<Notification> found;
    for (const auto& n : notes)
      if (n.name == name) found.append(n);
    return found;
  }
  QList<Notification> notes;
  QList<double> objectLatitudes;
  // Declared last and so destroyed first, before the lists the observers write to.
  std::vector<Subscription> subscriptions;
};

class PdLocationManagerTest : public ::testing::Test {
protected:
  // The old manager goes first, because a living one would react to the status change below by
  // asking for permission again. The answer is what a later request will receive, so it is set
  // before the status is put back to undecided.
  void SetUp() override {
    PdLocationManagerTestAPI::forget();
    CLLocationManager::setSourceFactory({});
    CLLocationManager::setLocationServicesEnabled(true);
    CLLocationManager::setAuthorizationAnswer(Status::AuthorizedWhenInUse);
    CLLocationManager::setAuthorizationStatus(Status::NotDetermined);
    RunLoop::main().runPending();
  }
  void TearDown() override { PdLocationManagerTestAPI::forget(); }

  // The source every manager gets: the given fixes, one a second.
  static void replay(const QList<CLLocation>& locations) {
    QList<LocationReplaySource::Fix> fixes;
    for (int i = 0; i < locations.size(); ++i) fixes.append({double(i), locations[i]});
    CLLocationManager::setSourceFactory([fixes] { return std::make_shared<LocationReplaySource>(fixes); });
  }
};

}  // namespace

// The prepared answer would grant use at all times, yet the status ends at use while in use. That
// difference shows which permission the new manager asked for.
TEST_F(PdLocationManagerTest, CreationConfiguresBothManagersAndAsksForUseWhileInUse) {
  CLLocationManager::setAuthorizationAnswer(Status::AuthorizedAlways);
  auto& manager = PdLocationManager::sharedInstance();
  EXPECT_EQ(&manager, &PdLocationManager::sharedInstance());
  EXPECT_EQ(manager.locationType(), 0);
  EXPECT_FALSE(manager.lastLocation().has_value());
  EXPECT_EQ(manager.lastCoordinate(), CLLocationCoordinate2D{});
  ASSERT_TRUE(manager.locationManager() && manager.significantLocationManager());
  EXPECT_NE(manager.locationManager(), manager.significantLocationManager());
  for (const auto& platform : {manager.locationManager(), manager.significantLocationManager()}) {
    EXPECT_EQ(platform->desiredAccuracy(), kCLLocationAccuracyBest);
    EXPECT_EQ(platform->distanceFilter(), kCLDistanceFilterNone);
    // The delegate is held weakly and must be locked before it can be compared with the manager.
    EXPECT_EQ(platform->delegate().lock().get(), &manager);
  }
  // Asked only for use while in use, the user cannot grant more.
  EXPECT_EQ(CLLocationManager::authorizationStatus(), Status::AuthorizedWhenInUse);
}

// The type is a sum of two bits: 16 for standard updates and 1 for significant changes, so both
// together give 17. Repeating a switch leaves the value alone, and switching off a service that is
// not running must not disturb the other bit.
TEST_F(PdLocationManagerTest, LocationTypeMirrorsTheTwoSwitches) {
  auto& manager = PdLocationManager::sharedInstance();
  using Step = void (PdLocationManager::*)();
  struct Case {
    const char* what;
    Step step;
    qint32 type;
    bool standard, significant;
  };
  // The rows run in this order on one manager, each starting from the state the row before left;
  // adding or moving a row changes what the later ones must expect.
  const Case cases[] = {
      {"start", &PdLocationManager::start, 16, true, false},
      {"start again", &PdLocationManager::start, 16, true, false},
      {"startSignificant", &PdLocationManager::startSignificant, 17, true, true},
      {"stop", &PdLocationManager::stop, 1, false, true},
      {"stop again", &PdLocationManager::stop, 1, false, true},
      {"stopSignificant", &PdLocationManager::stopSignificant, 0, false, false},
      {"start alone", &PdLocationManager::start, 16, true, false},
      {"stopSignificant while only standard", &PdLocationManager::stopSignificant, 16, true, false},
      {"stop last", &PdLocationManager::stop, 0, false, false},
      {"startSignificant alone", &PdLocationManager::startSignificant, 1, false, true},
  };
  for (const Case& c : cases) {
    (manager.*c.step)();
    EXPECT_EQ(manager.locationType(), c.type) << c.what;
    EXPECT_EQ(manager.locationManager()->isUpdatingLocation(), c.standard) << c.what;
    EXPECT_EQ(manager.significantLocationManager()->isMonitoringSignificantLocationChanges(), c.significant) << c.what;
    // Neither platform manager may take over the other's service, whatever the combination.
    EXPECT_FALSE(manager.locationManager()->isMonitoringSignificantLocationChanges()) << c.what;
    EXPECT_FALSE(manager.significantLocationManager()->isUpdatingLocation()) << c.what;
  }
}

TEST_F(PdLocationManagerTest, StandardUpdatesAreKeptAndAnnounced) {
  replay({at(39.90), at(39.91), at(39.92)});
  Heard heard;
  auto& manager = PdLocationManager::sharedInstance();
  manager.start();
  // The fixes are due at 0, 1 and 2 seconds, so three seconds cover them all.
  RunLoop::main().runFor(3.0);

  const auto changes = heard.named(kLocationDidChangedNotification);
  ASSERT_EQ(changes.size(), 3);
  EXPECT_EQ(heard.objectLatitudes, (QList<double>{39.90, 39.91, 39.92}));
  // The location travels twice: as the notification's object and as a value under "location". Both
  // have to agree.
  EXPECT_DOUBLE_EQ(changes.last().userInfo.value("location").value<CLLocation>().coordinate().latitude, 39.92);
  ASSERT_TRUE(manager.lastLocation().has_value());
  EXPECT_DOUBLE_EQ(manager.lastLocation()->coordinate().latitude, 39.92);
  EXPECT_DOUBLE_EQ(manager.lastCoordinate().latitude, 39.92);
  EXPECT_DOUBLE_EQ(manager.lastCoordinate().longitude, 116.4);

  // After stop nothing more arrives.
  replay({at(40.0)});
  manager.stop();
  RunLoop::main().runFor(3.0);
  EXPECT_EQ(heard.named(kLocationDidChangedNotification).size(), 3);
}

// The delegate method is called directly, so no source or run loop is needed. Three locations in
// one batch cause a single notification, carrying 30.3, the last.
TEST_F(PdLocationManagerTest, ABatchKeepsAndAnnouncesItsLastLocation) {
  Heard heard;
  auto& manager = PdLocationManager::sharedInstance();
  manager.locationManager(*manager.locationManager(), QList<CLLocation>{at(30.1), at(30.2), at(30.3)});
  ASSERT_EQ(heard.named(kLocationDidChangedNotification).size(), 1);
  EXPECT_EQ(heard.objectLatitudes, QList<double>{30.3});
  EXPECT_DOUBLE_EQ(manager.lastCoordinate().latitude, 30.3);

  // An empty batch has nothing to keep.
  manager.locationManager(*manager.locationManager(), QList<CLLocation>{});
  EXPECT_EQ(heard.named(kLocationDidChangedNotification).size(), 1);
  EXPECT_DOUBLE_EQ(manager.lastCoordinate().latitude, 30.3);
}

// The first-use guide switches significant changes on: their fixes keep the service running, nothing more.
TEST_F(PdLocationManagerTest, SignificantChangesAreDropped) {
  replay({at(39.90), at(39.95)});
  Heard heard;
  auto& manager = PdLocationManager::sharedInstance();
  manager.startSignificant();
  RunLoop::main().runFor(3.0);
  EXPECT_EQ(manager.locationType(), 1);
  // The platform manager holds a fix of its own, so the silence checked next comes from dropping
  // it and not from a lack of data.
  ASSERT_TRUE(manager.significantLocationManager()->location().has_value()) << "the platform did deliver";
  EXPECT_TRUE(heard.named(kLocationDidChangedNotification).isEmpty());
  EXPECT_FALSE(manager.lastLocation().has_value());
  EXPECT_EQ(manager.lastCoordinate(), CLLocationCoordinate2D{});
}

// SetUp() has cleared the source factory, so both services fail, each once. The failure is only
// passed on: the type stays 17 and standard updates remain switched on.
TEST_F(PdLocationManagerTest, FailuresFromEitherManagerAreAnnouncedAndNothingStops) {
  // No location source on this machine.
  Heard heard;
  auto& manager = PdLocationManager::sharedInstance();
  manager.start();
  manager.startSignificant();
  RunLoop::main().runFor(1.0);
  const auto failures = heard.named(kLocationDidFailedNotification);
  ASSERT_EQ(failures.size(), 2);
  for (const auto& failure : failures) {
    const NSError error = failure.userInfo.value("error").value<NSError>();
    EXPECT_EQ(error.domain(), kCLErrorDomain);
    EXPECT_EQ(error.code(), kCLErrorLocationUnknown);
    EXPECT_NE(failure.object, nullptr);
  }
  EXPECT_EQ(manager.locationType(), 17);
  EXPECT_TRUE(manager.locationManager()->isUpdatingLocation());
}

TEST_F(PdLocationManagerTest, AnUndecidedStatusAsksForUseAtAllTimes) {
  auto& manager = PdLocationManager::sharedInstance();
  // Lets the request made at creation finish before Heard begins to listen, so that only the later
  // changes are recorded.
  RunLoop::main().runPending();
  Heard heard;
  // The user resets the decision; asked again, they would allow use at all times.
  CLLocationManager::setAuthorizationAnswer(Status::AuthorizedAlways);
  CLLocationManager::setAuthorizationStatus(Status::NotDetermined);
  RunLoop::main().runPending();
  EXPECT_EQ(CLLocationManager::authorizationStatus(), Status::AuthorizedAlways);

  const auto changes = heard.named(kLocationAuthorizationStatusChangedNotification);
  ASSERT_FALSE(changes.isEmpty());
  // The undecided status, 0, is announced first. The manager then asks for use at all times, and
  // the granted answer is announced last.
  EXPECT_EQ(changes.first().userInfo.value("status").toInt(), 0);
  EXPECT_EQ(changes.first().object, &manager);
  EXPECT_EQ(changes.last().userInfo.value("status").toInt(), int(Status::AuthorizedAlways));

  // Any other status is only announced.
  heard.notes.clear();
  // The generous answer stays prepared, so a status that remains denied shows that the manager did
  // not ask again.
  CLLocationManager::setAuthorizationAnswer(Status::AuthorizedAlways);
  CLLocationManager::setAuthorizationStatus(Status::Denied);
  RunLoop::main().runPending();
  EXPECT_EQ(CLLocationManager::authorizationStatus(), Status::Denied);
  const auto denied = heard.named(kLocationAuthorizationStatusChangedNotification);
  ASSERT_FALSE(denied.isEmpty());
  for (const auto& n : denied) EXPECT_EQ(n.userInfo.value("status").toInt(), int(Status::Denied));
}

// One switch on the manager sets both platform managers, in both directions; it is off at
// creation.
TEST_F(PdLocationManagerTest, BackgroundUpdatesReachBothManagers) {
  auto& manager = PdLocationManager::sharedInstance();
  EXPECT_FALSE(manager.allowsBackgroundLocationUpdates());
  manager.setAllowsBackgroundLocationUpdates(true);
  EXPECT_TRUE(manager.allowsBackgroundLocationUpdates());
  EXPECT_TRUE(manager.locationManager()->allowsBackgroundLocationUpdates());
  EXPECT_TRUE(manager.significantLocationManager()->allowsBackgroundLocationUpdates());
  manager.setAllowsBackgroundLocationUpdates(false);
  EXPECT_FALSE(manager.locationManager()->allowsBackgroundLocationUpdates());
  EXPECT_FALSE(manager.significantLocationManager()->allowsBackgroundLocationUpdates());
}

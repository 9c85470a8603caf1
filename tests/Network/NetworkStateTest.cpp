/*
 * Checks how a network status, forced by a test or read from the system, turns into reachability
 * flags, a radio technology and change notices. The forced state is shared by the whole process,
 * so the fixture goes back to the system before and after each test. Notices are delivered by the
 * main run loop, so a test has to run it before counting them. The last test works in a child
 * process, since it depends on the system's backend not having been loaded.
 */
#include "Network/NetworkState.h"

#include "Foundation/RunLoop.h"

#include <QFile>
#include <QNetworkInformation>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using Status = NetworkState::Status;
using F = ReachabilityFlag;
using RAT = RadioAccessTechnology;

class NetworkStateTest : public ::testing::Test {
protected:
  void SetUp() override { NetworkState::useSystem(); }
  void TearDown() override {
    // Observers go before the state changes again: their callbacks refer to local variables of a
    // test body that has already ended.
    observers.clear();
    NetworkState::useSystem();
  }
  // The returned reference stays valid when more observers are added, because the vector holds
  // pointers and growing it does not move the Subscription.
  Subscription& observe(std::function<void()> changed) {
    observers.push_back(std::make_unique<Subscription>(NetworkState::addObserver(std::move(changed))));
    return *observers.back();
  }
  std::vector<std::unique_ptr<Subscription>> observers;
};

// host is expected both for an outside host name and for the any-address; localWiFi is expected
// for 169.254.0.0.
struct FlagCase {
  const char* name;
  Status status;
  ReachabilityFlags host;
  ReachabilityFlags localWiFi;
  RAT radio;
};

TEST_F(NetworkStateTest, ForcedStatesGiveTheSystemFlags) {
  const ReachabilityFlags none;
  const FlagCase cases[] = {
      {"wifi", {true, false, RAT::None}, F::Reachable, F::Reachable | F::IsDirect, RAT::None},
      {"no connection", {false, false, RAT::None}, none, none, RAT::None},
      {"LTE", {true, true, RAT::LTE}, F::Reachable | F::IsWWAN, none, RAT::LTE},
      {"EDGE", {true, true, RAT::Edge}, F::Reachable | F::IsWWAN, none, RAT::Edge},
      {"cellular, transient, needs connection",
       {true, true, RAT::None, true, true},
       F::Reachable | F::IsWWAN | F::ConnectionRequired | F::TransientConnection,
       none,
       RAT::None},
      // A radio reported while Wi-Fi carries the traffic is not the connection's technology.
      {"wifi with a radio", {true, false, RAT::LTE}, F::Reachable, F::Reachable | F::IsDirect, RAT::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NetworkState::force(c.status);
    EXPECT_EQ(NetworkState::current(), c.status);
    EXPECT_EQ(NetworkState::flagsForHostName("www.example.com"), c.host);
    EXPECT_EQ(NetworkState::flagsForAddress(IPAddress::anyIPv4()), c.host);
    // This address asks about local Wi-Fi only. On LTE the host flags are Reachable and IsWWAN
    // while this gives none; on Wi-Fi it gives Reachable and IsDirect.
    EXPECT_EQ(NetworkState::flagsForAddress(IPAddress(QStringLiteral("169.254.0.0"))), c.localWiFi);
    EXPECT_EQ(NetworkState::currentRadioAccessTechnology(), c.radio);
    // The local machine answers whatever the outside connection does.
    EXPECT_EQ(NetworkState::flagsForHostName("127.0.0.1"), F::Reachable | F::IsLocalAddress | F::IsDirect);
    EXPECT_EQ(NetworkState::flagsForHostName("localhost"), F::Reachable | F::IsLocalAddress | F::IsDirect);
  }
  // The last forced case is a reachable Wi-Fi, so the empty flags come from the empty name and the
  // null address, not from a lost connection.
  EXPECT_EQ(NetworkState::flagsForHostName(""), none);
  EXPECT_EQ(NetworkState::flagsForAddress(IPAddress()), none);
}

TEST_F(NetworkStateTest, WatchersHearOfEachChangeOnTheMainRunLoopInDefaultMode) {
  int heard = 0;
  std::vector<bool> reachableWhenTold;
  observe([&] {
    ++heard;
    reachableWhenTold.push_back(NetworkState::current().reachable);
  });
  const Status lost{false, false, RAT::None};
  NetworkState::force(lost);
  EXPECT_EQ(heard, 0) << "told synchronously";
  // Zero seconds is enough, since the notice is already due when force returns.
  RunLoop::main().runFor(0);
  EXPECT_EQ(heard, 1);

  // The same state again is no change.
  NetworkState::force(lost);
  RunLoop::main().runFor(0);
  EXPECT_EQ(heard, 1);

  // Scheduled in the default mode: a drag in progress holds the callback back.
  RunLoop::main().setCurrentMode(RunLoopMode::Tracking);
  NetworkState::force({true, true, RAT::LTE});
  RunLoop::main().runFor(1.0);
  EXPECT_EQ(heard, 1);
  RunLoop::main().setCurrentMode(RunLoopMode::Default);
  RunLoop::main().runFor(0);
  EXPECT_EQ(heard, 2);
  // The callback reads the state at the time it is told: false for the lost connection, then true
  // for LTE, whose notice was held back but not dropped.
  EXPECT_EQ(reachableWhenTold, (std::vector<bool>{false, true}));
}

TEST_F(NetworkStateTest, RemovedWatcherIsNotTold) {
  int first = 0, second = 0;
  Subscription* secondSubscription = nullptr;
  observe([&] {
    ++first;
    // Ends the second subscription while the same change is being delivered, so the second watcher
    // must stay silent although it was subscribed when the state changed. The pointer is set by
    // then, as callbacks wait for the run loop.
    secondSubscription->reset();
  });
  secondSubscription = &observe([&] { ++second; });
  NetworkState::force({false, false, RAT::None});
  RunLoop::main().runFor(0);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(NetworkStateTest, SystemReadingsAndTheNoBackendFallback) {
  using R = NetworkReachability;
  using M = NetworkTransportMedium;
  // No reading and an unknown one both count as reachable, as do Site and Online; Local and
  // Disconnected do not. Cellular sets viaWWAN only when reachable, so Disconnected with Cellular
  // gives false for both.
  struct Case {
    std::optional<NetworkState::SystemReading> reading;
    bool reachable;
    bool viaWWAN;
  } cases[] = {
      {std::nullopt, true, false},
      {NetworkState::SystemReading{R::Unknown, M::Unknown}, true, false},
      {NetworkState::SystemReading{R::Online, M::WiFi}, true, false},
      {NetworkState::SystemReading{R::Online, M::Ethernet}, true, false},
      {NetworkState::SystemReading{R::Site, M::Cellular}, true, true},
      {NetworkState::SystemReading{R::Local, M::WiFi}, false, false},
      {NetworkState::SystemReading{R::Disconnected, M::Cellular}, false, false},
  };
  for (const auto& c : cases) {
    const Status status = NetworkState::statusForSystem(c.reading);
    EXPECT_EQ(status.reachable, c.reachable);
    EXPECT_EQ(status.viaWWAN, c.viaWWAN);
    // A system reading carries no radio technology, so even the cellular rows give None.
    EXPECT_EQ(status.radioTechnology, RAT::None);
  }
  // Back on the system after a forced state: without a backend that is Wi-Fi, and watchers hear of the return.
  int heard = 0;
  observe([&] { ++heard; });
  NetworkState::force({false, false, RAT::None});
  NetworkState::useSystem();
  EXPECT_FALSE(NetworkState::isForced());
  // The exact values are fixed only without a backend; with one, they depend on the network of the
  // machine running the test.
  if (!QNetworkInformation::instance()) {
    EXPECT_EQ(NetworkState::current(), Status{});
    EXPECT_EQ(NetworkState::flagsForHostName("www.example.com"), F::Reachable);
  }
  RunLoop::main().runFor(0);
  // The state was forced and released before the loop ran, so the test leaves open whether that
  // arrives as one notice or more.
  EXPECT_GE(heard, 1);
}

}  // namespace

namespace {

// Linux lists every file mapped into the process here, so a loaded plugin shows up by its path. If
// the list cannot be opened, the answer is false.
bool networkBackendPluginMapped() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("plugins/networkinformation/");
}

// In a process of its own, so that no earlier case looked at the system: a forced state is read, watched for
// nothing and left again without the system's backend being asked for.
void readAForcedState() {
  NetworkState::force({false, false, RAT::None});
  // Each check exits with its own code, so a failed run tells which step went wrong.
  if (NetworkState::current().reachable) std::_Exit(2);
  if (NetworkState::flagsForAddress(IPAddress::anyIPv4()) != ReachabilityFlags()) std::_Exit(3);
  if (NetworkState::currentRadioAccessTechnology() != RAT::None) std::_Exit(4);
  NetworkState::useSystem();
  if (NetworkState::isSystemLoaded() || networkBackendPluginMapped()) std::_Exit(5);
  // The system's own state is what loads it.
  NetworkState::current();
  std::_Exit(NetworkState::isSystemLoaded() ? 0 : 6);
}

}  // namespace

// googletest runs suites whose names end in DeathTest before the others, so the child process does
// not inherit a backend that NetworkStateTest caused to load.
TEST(NetworkStateDeathTest, AForcedStateIsAnsweredWithoutTheSystemsBackend) {
  EXPECT_EXIT(readAForcedState(), ::testing::ExitedWithCode(0), "");
}

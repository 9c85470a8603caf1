/*
 * Checks how connection flags become status numbers and how watchers report changes. The network
 * is simulated by forcing a process-wide NetworkState, which every watcher reads, so each test
 * forces the state it needs before it looks. The first tests pass flags in directly or read the
 * current status; the last ones start notifiers and turn the run loop, because changes are
 * delivered there.
 */
#include "Shell/Reachability.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Network/NetworkState.h"

#include <gtest/gtest.h>

namespace {

using F = ReachabilityFlag;
using Tech = RadioAccessTechnology;

// A default status means reachable and not cellular, which the tests use as Wi-Fi; the cellular
// one below also keeps the default reachability.
NetworkState::Status wifiStatus() { return {}; }
NetworkState::Status offlineStatus() { return {.reachable = false}; }
NetworkState::Status cellularStatus(Tech tech) { return {.viaWWAN = true, .radioTechnology = tech}; }

// Counts the change notifications of one watcher.
struct Posts {
  // Observes every sender, so that posts from another watcher show up as strangers. The handler
  // holds this object's address, so it must not be copied or moved while subscribed.
  explicit Posts(const Reachability* watcher) {
    subscription = NotificationCenter::defaultCenter().addObserverForName(
        kNetworkReachabilityChangedNotification, nullptr, [this, watcher](const Notification& n) {
          if (n.object == watcher) ++count;
          else ++strangers;
        });
  }
  int count = 0;
  int strangers = 0;
  Subscription subscription;
};

}  // namespace

TEST(ReachabilityTest, NetworkStatusForFlags) {
  struct Case {
    const char* what;
    ReachabilityFlags flags;
    Tech tech;
    int status;
  };
  // The table gives 0 for unreachable, 1 for a connection that is not cellular, and 2 for cellular
  // with no known technology. EDGE and GPRS give 3, WCDMA, HSDPA and eHRPD 4, LTE 5. Without a
  // technology the transient flag decides: 4, or 3 when a connection is also required.
  const ReachabilityFlags wwan = F::Reachable | F::IsWWAN;
  const Case cases[] = {
      {"nothing", {}, Tech::None, 0},
      {"cellular bit alone is not reachable", F::IsWWAN, Tech::LTE, 0},
      {"reachable", F::Reachable, Tech::None, 1},
      {"connection required", F::Reachable | F::ConnectionRequired, Tech::None, 0},
      {"on traffic", F::Reachable | F::ConnectionRequired | F::ConnectionOnTraffic, Tech::None, 1},
      {"on demand", F::Reachable | F::ConnectionRequired | F::ConnectionOnDemand, Tech::None, 1},
      {"on demand needing the user",
       F::Reachable | F::ConnectionRequired | F::ConnectionOnDemand | F::InterventionRequired, Tech::None, 0},
      {"cellular, no technology", wwan, Tech::None, 2},
      {"cellular transient needing a connection", wwan | F::TransientConnection | F::ConnectionRequired, Tech::None, 3},
      {"cellular transient", wwan | F::TransientConnection, Tech::None, 4},
      {"LTE", wwan, Tech::LTE, 5},
      {"EDGE", wwan, Tech::Edge, 3},
      {"GPRS", wwan, Tech::GPRS, 3},
      {"WCDMA", wwan, Tech::WCDMA, 4},
      {"HSDPA", wwan, Tech::HSDPA, 4},
      {"eHRPD", wwan, Tech::eHRPD, 4},
      {"LTE needing a connection still names the technology", wwan | F::ConnectionRequired, Tech::LTE, 5},
  };
  auto watcher = Reachability::reachabilityWithHostName(QStringLiteral("www.example.com"));
  ASSERT_NE(watcher, nullptr);
  for (const Case& c : cases) {
    // The radio technology is not part of the flags; it is read from the network state, so it has
    // to be forced before each call.
    NetworkState::force(cellularStatus(c.tech));
    EXPECT_EQ(watcher->networkStatusForFlags(c.flags), c.status) << c.what;
  }
}

TEST(ReachabilityTest, LocalWiFiStatusNeedsReachableAndDirect) {
  struct Case {
    ReachabilityFlags flags;
    int status;
  };
  const Case cases[] = {
      {F::Reachable | F::IsDirect, 1},
      {F::Reachable | F::IsDirect | F::IsWWAN, 1},
      {F::Reachable, 0},
      {F::IsDirect, 0},
      {{}, 0},
  };
  auto watcher = Reachability::reachabilityForLocalWiFi();
  ASSERT_NE(watcher, nullptr);
  // The forced LTE state must not matter here: reachable and direct together give 1 even with the
  // cellular bit set, and either one alone gives 0.
  NetworkState::force(cellularStatus(Tech::LTE));
  for (const Case& c : cases) EXPECT_EQ(watcher->localWiFiStatusForFlags(c.flags), c.status) << int(c.flags);
}

TEST(ReachabilityTest, WatchersReadTheCurrentConnection) {
  struct Case {
    const char* what;
    NetworkState::Status state;
    int host, internet, localWiFi;
    bool connectionRequired;
  };
  // With no technology named, transient plus connection required gives 3, the same result as in
  // the flags table.
  NetworkState::Status onDemand = cellularStatus(Tech::None);
  onDemand.connectionRequired = true;
  onDemand.transientConnection = true;
  const Case cases[] = {
      {"Wi-Fi", wifiStatus(), 1, 1, 1, false},
      {"none", offlineStatus(), 0, 0, 0, false},
      {"LTE", cellularStatus(Tech::LTE), 5, 5, 0, false},
      {"EDGE", cellularStatus(Tech::Edge), 3, 3, 0, false},
      {"HSDPA", cellularStatus(Tech::HSDPA), 4, 4, 0, false},
      {"cellular, no technology", cellularStatus(Tech::None), 2, 2, 0, false},
      {"transient cellular needing a connection", onDemand, 3, 3, 0, true},
  };
  auto host = Reachability::reachabilityWithHostName(QStringLiteral("www.example.com"));
  auto internet = Reachability::reachabilityForInternetConnection();
  auto local = Reachability::reachabilityForLocalWiFi();
  ASSERT_TRUE(host && internet && local);
  // Only the local watcher answers by the Wi-Fi rule, which is why it reports 0 for every cellular
  // case below.
  EXPECT_FALSE(host->alwaysReturnLocalWiFiStatus());
  EXPECT_FALSE(internet->alwaysReturnLocalWiFiStatus());
  EXPECT_TRUE(local->alwaysReturnLocalWiFiStatus());
  for (const Case& c : cases) {
    NetworkState::force(c.state);
    EXPECT_EQ(host->currentReachabilityStatus(), c.host) << c.what;
    EXPECT_EQ(internet->currentReachabilityStatus(), c.internet) << c.what;
    EXPECT_EQ(local->currentReachabilityStatus(), c.localWiFi) << c.what;
    EXPECT_EQ(host->connectionRequired(), c.connectionRequired) << c.what;
  }
}

TEST(ReachabilityTest, TargetsThatMakeNoWatcherAndTheLoopback) {
  EXPECT_EQ(Reachability::reachabilityWithHostName(QString()), nullptr);
  EXPECT_EQ(Reachability::reachabilityWithHostName(QStringLiteral("  ")), nullptr);
  EXPECT_EQ(Reachability::reachabilityWithAddress(IPAddress()), nullptr);

  // The local content server stays reachable, and direct, whatever the outside connection does.
  NetworkState::force(offlineStatus());
  auto loopback = Reachability::reachabilityWithHostName(QStringLiteral("127.0.0.1"));
  ASSERT_NE(loopback, nullptr);
  EXPECT_EQ(loopback->currentReachabilityStatus(), 1);
  EXPECT_TRUE(loopback->reachabilityFlags().testFlag(F::IsDirect));
}

TEST(ReachabilityTest, NotifierPostsOncePerChangeOfItsFlagsOnTheRunLoop) {
  NetworkState::force(wifiStatus());
  // Lets a change still waiting in the run loop go out before anyone counts, or it could be taken
  // for the first post.
  RunLoop::main().runFor(0.1);
  auto watcher = Reachability::reachabilityWithHostName(QStringLiteral("www.example.com"));
  ASSERT_NE(watcher, nullptr);
  Posts posts(watcher.get());
  ASSERT_TRUE(watcher->startNotifier());
  // If the second start registered again, the first change below would count 2 instead of 1.
  EXPECT_TRUE(watcher->startNotifier()) << "a second start keeps the one registration";

  NetworkState::force(offlineStatus());
  EXPECT_EQ(posts.count, 0) << "delivered by the run loop, not inside the change";
  RunLoop::main().runFor(0.1);
  EXPECT_EQ(posts.count, 1);
  EXPECT_EQ(watcher->currentReachabilityStatus(), 0);

  NetworkState::force(cellularStatus(Tech::LTE));
  RunLoop::main().runFor(0.1);
  EXPECT_EQ(posts.count, 2);
  EXPECT_EQ(watcher->currentReachabilityStatus(), 5);

  // Another radio technology leaves the flags as they were: the system calls nobody.
  NetworkState::force(cellularStatus(Tech::Edge));
  RunLoop::main().runFor(0.1);
  EXPECT_EQ(posts.count, 2);

  // The running count is 1 after offline, 2 after LTE, still 2 after EDGE, and 3 here because the
  // cellular flag goes away.
  NetworkState::force(wifiStatus());
  RunLoop::main().runFor(0.1);
  EXPECT_EQ(posts.count, 3);
  EXPECT_EQ(posts.strangers, 0);

  watcher->stopNotifier();
  EXPECT_FALSE(watcher->isNotifying());
  // A real change of flags, from Wi-Fi to offline, so the count staying at 3 shows that the stop
  // took effect.
  NetworkState::force(offlineStatus());
  RunLoop::main().runFor(0.1);
  EXPECT_EQ(posts.count, 3);
}

TEST(ReachabilityTest, AWatcherThatGoesAwayStopsItsNotifier) {
  NetworkState::force(wifiStatus());
  RunLoop::main().runFor(0.1);
  auto keeper = Reachability::reachabilityForInternetConnection();
  auto gone = Reachability::reachabilityForInternetConnection();
  // Both watchers observe the same target; a post from the released one would be counted as a
  // stranger, since its object is not the keeper.
  Posts kept(keeper.get());
  ASSERT_TRUE(keeper->startNotifier());
  ASSERT_TRUE(gone->startNotifier());
  gone.reset();

  NetworkState::force(offlineStatus());
  RunLoop::main().runFor(0.1);
  EXPECT_EQ(kept.count, 1);
  EXPECT_EQ(kept.strangers, 0);
}

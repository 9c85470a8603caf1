/*
 * Forces network states on a launched app delegate and checks what follows from them: the
 * reachability flag, the launch notice, the app-wide notifications and the probe request. A
 * starting state is forced before launch(), so the watcher finds it when it starts. Later states
 * go through change(), which also runs the loop so the effects arrive before the checks.
 */
#include "ShellTestFixture.h"

#include "Shell/Reachability.h"

#include "Other/VLLoginSingle.h"
#include "Other/VLWhetherReachableModel.h"

#include "Foundation/RunLoop.h"
#include "Foundation/UserDefaults.h"
#include "Network/NetworkState.h"
#include "UIKit/ProgressHUD.h"
#include "UIKit/UserInput.h"

#include <gtest/gtest.h>

namespace {

const QString kRegainedProbePath = DevServer::shortBasePath() + "/subscri/getNewSubscriPage";

NetworkState::Status wifi() { return {}; }
NetworkState::Status offline() { return {.reachable = false}; }
NetworkState::Status cellular(RadioAccessTechnology technology) {
  return {.reachable = true, .viaWWAN = true, .radioTechnology = technology};
}

class AppDelegateReachabilityTest : public ShellTestFixture {
protected:
  void SetUp() override {
    ShellTestFixture::SetUp();
    UserDefaults::standardUserDefaults().setBool(true, "firstLaunch");
  }
  void change(const NetworkState::Status& status) {
    NetworkState::force(status);
    // Forcing a state does not wait for its effects; the watcher's callback and a probe's reply
    // need loop time to arrive.
    RunLoop::main().runFor(0.5);
  }
};

}  // namespace

TEST_F(AppDelegateReachabilityTest, ReachableOnlyOnceTheDelegateWatchesTheNetwork) {
  EXPECT_FALSE(VLWhetherReachableModel::whetherReachable());
  NetworkState::force(wifi());
  launch();
  // The watcher starts after the first frame, on the loop's first turn.
  EXPECT_FALSE(delegate_->reach());
  RunLoop::main().runUntil([this] { return delegate_->reach() != nullptr; }, 1.0);
  ASSERT_TRUE(delegate_->reach());
  EXPECT_TRUE(delegate_->reach()->isNotifying());
  EXPECT_TRUE(VLWhetherReachableModel::whetherReachable());
  change(cellular(RadioAccessTechnology::LTE));
  EXPECT_TRUE(VLWhetherReachableModel::whetherReachable());
  change(offline());
  EXPECT_FALSE(VLWhetherReachableModel::whetherReachable());
}

// The home page's "漏网了" at launch says what the watcher finds once it starts after the first frame, not the NO
// that comes before it.
TEST_F(AppDelegateReachabilityTest, TheNoNetworkNoticeAtLaunchShowsOnlyWithoutANetwork) {
  for (const bool online : {true, false}) {
    SCOPED_TRACE(online ? "online" : "offline");
    NetworkState::force(online ? wifi() : offline());
    launch();
    ASSERT_TRUE(RunLoop::main().runUntil([this] { return delegate_->reach() != nullptr; }, 1.0));
    // The extra half second gives a wrong notice time to appear in the online round, so its
    // absence means something.
    RunLoop::main().runFor(0.5);
    const auto notice = UserInput::find<ProgressHUD>([](const ProgressHUD& hud) {
      return hud.labelText() == QStringLiteral("漏网了") && UserInput::isVisible(hud);
    });
    EXPECT_EQ(notice != nullptr, !online);
    terminateProcess();
  }
}

TEST_F(AppDelegateReachabilityTest, NetworkChangesBecomeAppWideNotifications) {
  struct Case {
    const char* name;
    NetworkState::Status from;
    NetworkState::Status to;
    bool loggedIn;
    bool serverAnswers;
    QString expected;  // empty: nothing posted
  } const cases[] = {
      {"lost", wifi(), offline(), false, true, "NotReachable"},
      {"wifi back, logged in", offline(), wifi(), true, true, "USER_RELOGIN_SUCCEED"},
      {"wifi back, logged out", offline(), wifi(), false, true, "LOCAL_RELOGIN"},
      {"wifi back, server silent", offline(), wifi(), true, false, "NotReachable"},
      {"cellular of unreported kind", offline(), cellular(RadioAccessTechnology::None), false, true, "LOCAL_RELOGIN"},
      {"to LTE", offline(), cellular(RadioAccessTechnology::LTE), true, true, ""},
      {"to EDGE", wifi(), cellular(RadioAccessTechnology::Edge), true, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NetworkState::force(c.from);
    launch();
    // Chooses the notification for a regained network: USER_RELOGIN_SUCCEED when true,
    // LOCAL_RELOGIN when false, provided that the probe is answered.
    VLLoginSingle::newinstance()->isLogined = c.loggedIn;
    if (!c.serverAnswers) server().setOverride(kRegainedProbePath, DevServerReply::data("text/plain", "", 503));
    RunLoop::main().runFor(0.5);
    // Launching can itself post and send requests. Clearing both records here makes the counts
    // below belong to the change alone.
    resetPosted();
    server().clearRequests();

    change(c.to);
    // All three names are checked in each row, so an empty expected value demands zero posts of
    // each.
    for (const QString name : {"NotReachable", "USER_RELOGIN_SUCCEED", "LOCAL_RELOGIN"}) {
      EXPECT_EQ(posted(name), name == c.expected ? 1 : 0) << name.toStdString();
    }
    // Wifi or cellular of kind None gives one probe; LTE, Edge and offline give none. In the
    // "server silent" row the probe gets 503, so NotReachable is posted although the network is
    // up.
    const bool probes = c.to.reachable && (!c.to.viaWWAN || c.to.radioTechnology == RadioAccessTechnology::None);
    EXPECT_EQ(server().requestCount(kRegainedProbePath), probes ? 1 : 0);
    EXPECT_EQ(log_->contains("Notification Says Unreachable"), !c.to.reachable);

    VLLoginSingle::newinstance()->isLogined = false;
    terminateProcess();
    server().reset();
    // The old capture is destroyed before the next is built, so two never overlap and no line from
    // this row satisfies the next.
    log_.reset();
    log_ = std::make_unique<SystemLog::Capture>();
  }
}

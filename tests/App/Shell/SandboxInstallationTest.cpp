// Each sandbox is an installation of its own, as each phone is: the launch's device token is made at random at
// the sandbox's first launch and kept there; the setting "deviceToken" still decides when it is given.
#include "ShellTestFixture.h"

#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"
#include "Foundation/Settings.h"
#include "Kits/PushKit.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SandboxInstallationTest : public ShellTestFixture {
protected:
  // The device token a launch hands to the push kit, the process ended after it.
  QString launchedDeviceToken() {
    launch();
    EXPECT_TRUE(RunLoop::main().runUntil([] { return !PushKit::deviceToken().isEmpty(); }, 5.0));
    const QString token = PushKit::deviceToken();
    terminateProcess();
    return token;
  }
};

}  // namespace

TEST_F(SandboxInstallationTest, TwoSandboxesAreTwoDevicesEachKeepingItsTokenAcrossLaunches) {
  const QString first = Sandbox::root();
  QTemporaryDir second;
  const QString firstToken = launchedDeviceToken();
  EXPECT_EQ(firstToken.size(), 64);
  EXPECT_EQ(launchedDeviceToken(), firstToken);

  Sandbox::setRoot(second.path());
  const QString secondToken = launchedDeviceToken();
  EXPECT_EQ(secondToken.size(), 64);
  EXPECT_NE(secondToken, firstToken);
  EXPECT_EQ(launchedDeviceToken(), secondToken);

  Sandbox::setRoot(first);
  EXPECT_EQ(launchedDeviceToken(), firstToken);

  const QString configured(64, u'a');
  Settings::setValue(QStringLiteral("deviceToken"), configured);
  EXPECT_EQ(launchedDeviceToken(), configured);
}

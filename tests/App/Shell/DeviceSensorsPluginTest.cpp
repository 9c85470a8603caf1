#include "ShellTestFixture.h"

#include "Device/CMMotionManager.h"
#include "Device/DeviceSensorsLoader.h"
#include "Foundation/Settings.h"
#include "Foundation/UserDefaults.h"

#include <QFile>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

bool sensorLibrariesMapped() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return true;
  const QByteArray mapped = maps.readAll();
  return mapped.contains("libQt6Positioning") || mapped.contains("libQt6Sensors");
}

class DeviceSensorsPluginDeathTest : public ShellTestFixture {};

}  // namespace

// In a process of its own: a later launch, its root screen built, maps neither Qt Positioning nor Qt Sensors
// (the very first one asks for the position from its guide); asking for the machine's own accelerometer opens
// the plugin that links them.
TEST_F(DeviceSensorsPluginDeathTest, QtPositioningAndSensorsAreMappedOnlyWhenTheMachineIsAsked) {
  EXPECT_EXIT(
      {
        UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("firstLaunch"));
        launch();
        if (sensorLibrariesMapped() || DeviceSensorsLoader::isLoaded()) std::_Exit(2);
        CMMotionManager::useDefaultSource();
        Settings::setValue(QStringLiteral("accelerometerSource"), QStringLiteral("sensor"));
        CMMotionManager manager;
        manager.isAccelerometerAvailable();
        std::_Exit(sensorLibrariesMapped() && DeviceSensorsLoader::isLoaded() ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

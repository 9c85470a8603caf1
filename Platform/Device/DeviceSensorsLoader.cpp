/*
 * Opens the sensors plugin on first demand and keeps its backend, or the failure, for the rest of
 * the process.
 */
#include "DeviceSensorsLoader.h"

#include "DeviceSensorsBackend.h"

#include "Foundation/DebugCheck.h"
#include "Foundation/PluginLoader.h"

namespace {

struct SensorsPluginState {
  bool tried = false;
  DeviceSensorsBackend* backend = nullptr;
};

SensorsPluginState& sensorsPlugin() {
  static SensorsPluginState loader;
  return loader;
}

}  // namespace

DeviceSensorsBackend* DeviceSensorsLoader::backend() {
  VL_DCHECK_MAIN_THREAD();
  SensorsPluginState& loader = sensorsPlugin();
  if (!loader.tried) {
    // Set before the attempt, so a plugin that fails to open is not tried again and later calls
    // return null at once.
    loader.tried = true;
    auto entry = reinterpret_cast<DeviceSensorsEntry>(PluginLoader::resolveEntry(
        QStringLiteral(VORLA_DEVICE_SENSORS_PLUGIN_NAME), QStringLiteral(VORLA_DEVICE_SENSORS_PLUGIN_BUILT),
        kDeviceSensorsEntry, "device sensors"));
    loader.backend = entry ? entry() : nullptr;
  }
  return loader.backend;
}

// Reads the state without triggering a load.
bool DeviceSensorsLoader::isLoaded() { return sensorsPlugin().backend != nullptr; }

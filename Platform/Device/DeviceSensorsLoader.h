#pragma once
// Opens the device-sensors plugin (DeviceSensorsBackend.h) the first time a location or motion manager asks the
// machine itself; recorded tracks and recordings need no plugin. Main thread only.

class DeviceSensorsBackend;

class DeviceSensorsLoader {
public:
  DeviceSensorsLoader() = delete;

  // Null, with the reason logged, when the plugin cannot be opened; it is tried once.
  static DeviceSensorsBackend* backend();
  static bool isLoaded();
};

#pragma once
// Opens the network-access plugin (NetAccessBackend.h) once, at the first request, so that a launch does not load
// Qt Network. A synchronous caller opens it, or waits while another thread does; an asynchronous request made
// before it is open hands the opening to a background thread and starts once it is done, so that the opening
// overlaps the caller's own work. When the plugin cannot be opened the reason is logged once, every HTTP request
// fails with NSURLErrorCannotConnectToHost and a messaging connection with NetworkUnavailable.

#include <functional>

class NetAccessBackend;

class NetAccessLoader {
public:
  using Start = std::function<void(NetAccessBackend* backend)>;

  NetAccessLoader() = delete;

  // Null when the plugin cannot be opened. Any thread; blocks until the plugin is open or has failed.
  static NetAccessBackend* backend();
  // The backend if the plugin is open already, else null without waiting. Any thread.
  static NetAccessBackend* openedBackend();
  static bool isLoaded();
  // Main thread. Runs `start` with the backend (null when the plugin cannot be opened): at once when the plugin is
  // open and no earlier start waits, else on the main thread once a background thread has opened it, in the order
  // of the calls. A start that waits counts as outstanding work of the main run loop.
  static void whenOpen(Start start);

private:
  friend class NetAccessLoaderTestAPI;
  // Before the first opening: look for the plugin at `path` instead of where the build put it.
  static void useModulePath(const char* path);
};

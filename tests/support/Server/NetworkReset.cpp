// Each case starts with the system's network state and an empty image memory cache, whatever the last one forced.

#include "TestEnvironment.h"

#include "Network/ImageDownloader.h"
#include "Network/NetworkState.h"

namespace {

struct NetworkReset {
  NetworkReset() {
    TestEnvironment::registerPerTestReset([] {
      NetworkState::useSystem();
      ImageDownloader::shared().clearMemory();
    });
  }
} const networkReset;

}  // namespace

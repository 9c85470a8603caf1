// Each case starts with the system's network state and an image downloader without memory cache or downloads in
// flight (the run loop's reset dropped their reports), whatever the last one left.

#include "TestEnvironment.h"
#include "TestResets.h"

#include "Network/ImageDownloader.h"
#include "Network/NetworkState.h"

namespace {

struct NetworkReset {
  NetworkReset() {
    TestEnvironment::registerPerTestReset([] {
      NetworkState::useSystem();
      ImageDownloader::shared().reset(TestResets::key());
    });
  }
} const networkReset;

}  // namespace

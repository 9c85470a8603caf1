// Every case starts with fresh kits and their backends: nothing set up, scripted or recorded.
#include "Kits/AnalyticsKit.h"
#include "Kits/CommunityBackend.h"
#include "Kits/CommunityKit.h"
#include "Kits/MessagingBackend.h"
#include "Kits/MessagingKit.h"
#include "Kits/PushBackend.h"
#include "Kits/PushKit.h"
#include "Kits/ShareLoginBackend.h"
#include "Kits/ShareLoginKit.h"

#include "TestEnvironment.h"

namespace {

const bool registered = [] {
  TestEnvironment::registerPerTestReset([] {
    AnalyticsKit::reset();
    PushKit::reset();
    PushBackend::reset();
    ShareLoginKit::reset();
    ShareLoginBackend::reset();
    CommunityKit::reset();
    CommunityBackend::reset();
    MessagingKit::sharedKit().reset();
    MessagingBackend::reset();
  });
  return true;
}();

}  // namespace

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
#include "TestResets.h"

namespace {

const bool registered = [] {
  TestEnvironment::registerPerTestReset([] {
    AnalyticsKit::reset(TestResets::key());
    PushKit::reset(TestResets::key());
    PushBackend::reset(TestResets::key());
    ShareLoginKit::reset(TestResets::key());
    ShareLoginBackend::reset(TestResets::key());
    CommunityKit::reset(TestResets::key());
    CommunityBackend::reset(TestResets::key());
    MessagingKit::sharedKit().reset(TestResets::key());
    MessagingBackend::reset(TestResets::key());
  });
  return true;
}();

}  // namespace

#include "KitResets.h"

#include "TestResets.h"

#include "Device/Keychain.h"
#include "Kits/AnalyticsKit.h"
#include "Kits/CommunityKit.h"
#include "Kits/MessagingKit.h"
#include "Kits/PushKit.h"
#include "Kits/ShareLoginBackend.h"
#include "Kits/ShareLoginKit.h"

void KitResets::resetAll() {
  AnalyticsKit::reset(TestResets::key());
  PushKit::reset(TestResets::key());
  ShareLoginKit::reset(TestResets::key());
  ShareLoginBackend::reset(TestResets::key());
  CommunityKit::reset(TestResets::key());
  MessagingKit::sharedKit().reset(TestResets::key());
  // The kits read their secrets as a new process does: nothing held.
  Keychain::reset(TestResets::key());
}

// Every case starts with the community toasts at their default place, no image-view class registered, no
// community login or message manager, and the login-handler maker and the community users' routes as the program
// registers them (whichever of the per-case resets runs first).
#include "Community/Feeds/TaviImageView.h"
#include "Community/Feeds/TaviLoginManager.h"
#include "Community/Feeds/TaviMessageManager.h"
#include "Community/Feeds/TaviiToastSettings.h"
#include "Other/VLRoutes.h"
#include "Shell/VLAppRoutes.h"

#include "TestEnvironment.h"
#include "TestResets.h"

namespace {

const bool communityFeedsResetRegistered = [] {
  TestEnvironment::registerPerTestReset([] {
    TaviiToastSettings::reset(TestResets::key());
    TaviImageView::reset(TestResets::key());
    TaviLoginManager::reset(TestResets::key());
    TaviMessageManager::reset(TestResets::key());
    VLAppRoutes::registerAll();
  });
  return true;
}();

}  // namespace

// Every case starts with the community toasts at their default place, no image-view class registered and no
// community login or message manager, login-handler maker or maker of the community users' routes.
#include "Community/Feeds/TaviCommunityRoutes.h"
#include "Community/Feeds/TaviImageView.h"
#include "Community/Feeds/TaviLoginManager.h"
#include "Community/Feeds/TaviMessageManager.h"
#include "Community/Feeds/TaviiToastSettings.h"
#include "Other/VLRoutes.h"

#include "TestEnvironment.h"
#include "TestResets.h"

namespace {

const bool communityFeedsResetRegistered = [] {
  TestEnvironment::registerPerTestReset([] {
    TaviiToastSettings::reset(TestResets::key());
    TaviImageView::reset(TestResets::key());
    TaviLoginManager::reset(TestResets::key());
    TaviMessageManager::reset(TestResets::key());
    // These routes wait for their screens, so only cases register makers for them.
    VLRoutes::setMaker<TaviProfileSettingsRoute>({});
    VLRoutes::setMaker<TaviTopicListRoute>({});
    VLRoutes::setMaker<TaviUserListRoute>({});
  });
  return true;
}();

}  // namespace

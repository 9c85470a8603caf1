// The road of the community app key at launch: the shell's routes register the login handler's maker, the kit's
// set-up makes the login glue, and the glue hands the built-in key to the handler, which leaves the application's
// own share key in place.

#include "ShellTestFixture.h"

#include "Community/Feeds/TaviLoginManager.h"
#include "Community/Users/TaviZuvoLoginHandler.h"
#include "Foundation/Settings.h"
#include "Kits/KitKeys.h"
#include "Kits/ShareLoginKit.h"

#include <gtest/gtest.h>

namespace {

class CommunityLoginHandlerLaunchTest : public ShellTestFixture {};

}  // namespace

TEST_F(CommunityLoginHandlerLaunchTest, TheBuiltInCommunityKeyReachesTheHandlerAtLaunch) {
  Settings::setValue("communityAppKey", "0123456789abcdef01234567");
  launch();
  const auto handler = std::dynamic_pointer_cast<TaviZuvoLoginHandler>(TaviLoginManager::getLoginHandler());
  ASSERT_TRUE(handler) << "the glue made the handler through the registered maker";
  EXPECT_EQ(handler->appKey(), QStringLiteral("0123456789abcdef01234567"));
  EXPECT_EQ(ShareLoginKit::appKey(), KitKeys::vendorAppKey());
}

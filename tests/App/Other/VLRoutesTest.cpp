/*
 * Checks the table that maps each route type to the function building its screen. One test empties
 * the table and lets the shell fill it, one builds a screen from every route, and one opens a
 * route while the table is empty. The table is static state shared by the tests: the screen test
 * registers nothing itself, so makers must be in place before it runs.
 */
#include "Other/VLRoutes.h"
#include "Shell/VLAppRoutes.h"

#include "TestResets.h"

#include <gtest/gtest.h>

TEST(VLRoutes, TheShellGivesEveryRouteAMaker) {
  VLRoutes::reset(TestResets::key());
  // This shows the table really starts empty, so the empty list below is the work of
  // registerAll(). The cast matches the signed size() with the unsigned tuple size.
  ASSERT_EQ(VLRoutes::routesWithoutMaker().size(), qsizetype(std::tuple_size_v<VLAllRoutes>))
      << "after a reset no route has a maker";
  VLAppRoutes::registerAll();
  EXPECT_EQ(VLRoutes::routesWithoutMaker(), QStringList());
}

TEST(VLRoutes, EveryRouteMakesItsOwnScreen) {
  // The array takes its length from its rows, which lets the assertion below count them. Class
  // names may repeat: the post and forward routes both open TaviEditViewController.
  const std::pair<std::shared_ptr<UIViewController>, QString> cases[] = {
      {VLRoutes::make(VLArticleRoute{}), "VLInfoWebViewController"},
      {VLRoutes::make(VLLoginRoute{}), "VL_RegisterAndLoginViewController"},
      {VLRoutes::make(VLRootRoute{}), "rootViewController"},
      {VLRoutes::make(VLSubscriptionRoute{}), "VLSubcriptionMainViewController"},
      {VLRoutes::make(VLCategoryRoute{}), "VLSortDetailViewControl"},
      {VLRoutes::make(VLPersonalDataRoute{}), "VLPersonalDataViewController"},
      {VLRoutes::make(VLDayAccumulateVorlaRoute{}), "VLDayAccumulateVorlaViewController"},
      {VLRoutes::make(VLShopRoute{}), "VLShopViewController"},
      {VLRoutes::make(VLRunCheckInRoute{}), "VLVorlaMyActivityViewController"},
      {VLRoutes::make(VLCyclingCheckInRoute{}), "VLVorlaMyCyclingViewController"},
      {VLRoutes::make(VLPublicFitnessCheckInRoute{}), "VLVorlaMyPublicFitnessViewController"},
      {VLRoutes::make(VLComEditRoute{}), "VLComEditTableViewController"},
      {VLRoutes::make(VLChatRoute{}), "ZelChatViewController"},
      {VLRoutes::make(VLChatListRoute{}), "ChatListViewController"},
      {VLRoutes::make(ZelPersonDetailRoute{}), "ZelPersonDetailViewController"},
      {VLRoutes::make(ZelAddFriendRoute{}), "ZelAddFriendViewController"},
      {VLRoutes::make(TaviProfileSettingsRoute{}), "TaviProfileSettingController"},
      {VLRoutes::make(TaviTopicListRoute{}), "TaviTopicsTableViewController"},
      {VLRoutes::make(TaviUserListRoute{}), "TaviUsersTableViewController"},
      {VLRoutes::make(TaviUserCenterRoute{}), "TaviUserCenterViewController"},
      {VLRoutes::make(TaviPostEditRoute{}), "TaviEditViewController"},
      {VLRoutes::make(TaviForwardEditRoute{}), "TaviEditViewController"},
      {VLRoutes::make(TaviRemoteNoticeRoute{}), "TaviRemoteNoticeViewController"},
      {VLRoutes::make(TaviFindRoute{}), "TaviFindViewController"},
      {VLRoutes::make(TaviSearchRoute{}), "TaviSearchViewController"},
  };
  // A route added to VLAllRoutes without a row here stops the build. Only the counts are compared,
  // so each row must stand for a different route.
  static_assert(std::size(cases) == std::tuple_size_v<VLAllRoutes>, "a case per route");
  for (const auto& [screen, className] : cases) {
    // Stops at a null screen, which the next line would dereference.
    ASSERT_TRUE(screen) << className.toStdString();
    EXPECT_EQ(screen->className(), className);
  }
}

TEST(VLRoutesDeathTest, OpeningARouteWithoutAMakerIsAProgrammerError) {
  // GoogleTest runs suites named DeathTest ahead of the others, so the table emptied here is
  // filled again by the registration test.
  VLRoutes::reset(TestResets::key());
  auto opener = std::make_shared<UIViewController>();
  EXPECT_DEATH(VLRoutes::present(*opener, VLLoginRoute{}), "VLRoutes\\.cpp:[0-9]+: check failed: .*every route");
}

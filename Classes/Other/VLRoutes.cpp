/*
 * Holds the untemplated half of the route table: the walks over the route lists, and the shared
 * ends of make() and push(). A missing maker goes through noMaker(), whose nullptr pushOn() turns
 * into false.
 */
#include "VLRoutes.h"

#include "VLThreeSortModel.h"

#include "Foundation/DebugCheck.h"
#include "Foundation/SystemLog.h"
#include "UIKit/UINavigationController.h"

VLCategoryRoute VLCategoryRoute::fromChannel(const VLThreeSortModel& node) {
  return {.thirdTypeName = node.name,
          .firstTypeId = node.TypeOneID,
          .secondTypeID = node.TypeTowID,
          .thirdTypeId = node.TypeThreeID,
          .whetherFromInfoTable = false};
}

QStringList VLRoutes::routesWithoutMaker() {
  QStringList names;
  // The default-built tuple serves only to supply the route types; the fold tests the slot of each
  // one in turn.
  std::apply(
      [&names](const auto&... route) {
        ((hasMaker<std::decay_t<decltype(route)>>() ? void() : names.append(QLatin1String(route.kName))), ...);
      },
      VLAllRoutes());
  return names;
}

void VLRoutes::reset(TestResetKey) {
  // Slots are found by type through the two lists, so a route type in neither list would keep its
  // maker.
  auto forget = [](const auto&... route) { ((slot<std::decay_t<decltype(route)>>() = nullptr), ...); };
  std::apply(forget, VLAllRoutes());
  std::apply(forget, VLAwaitedRoutes());
}

std::shared_ptr<UIViewController> VLRoutes::noMaker(const char* routeName, bool awaited) {
  NSLog(QStringLiteral("no maker for the %1 route").arg(QLatin1String(routeName)));
  // The negated literal is false, so the check rests on `awaited` alone and the text is there for
  // its message.
  VL_DCHECK(awaited || !"every route has a maker once the shell registered them");
  return nullptr;
}

bool VLRoutes::pushOn(UINavigationController& navigation, const std::shared_ptr<UIViewController>& screen,
                      bool animated) {
  if (!screen) return false;
  screen->setHidesBottomBarWhenPushed(true);
  navigation.pushViewController(screen, animated);
  return true;
}

#pragma once
// The navigation controller of the community screens that are presented on their own: its bar takes the
// community's light tint "#f7f7f8".

#include "Other/VLRoutes.h"
#include "UIKit/UINavigationController.h"

class TaviNavigationController : public UINavigationController {
public:
  using UINavigationController::UINavigationController;

  // Presents the route's screen from `from` inside a new navigation controller of this kind, animated; false when
  // no screen was made.
  template <class Route>
  static bool presentRoute(UIViewController& from, const Route& route) {
    auto screen = VLRoutes::make(route);
    if (screen) from.presentViewController(std::make_shared<TaviNavigationController>(screen), true);
    return bool(screen);
  }

  // UIViewController:
  void viewDidLoad() override;
  QString className() const override { return QStringLiteral("TaviNavigationController"); }
};

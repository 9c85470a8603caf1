#pragma once
// The navigation controller of the community screens that are presented on their own: its bar takes the
// community's light tint "#f7f7f8" where the bar is dark. On a light bar that tint cannot be read, so the bar's
// buttons, the community's title items and title labels take a dark colour there (barTextColor).

#include "Other/VLPalette.h"
#include "Other/VLRoutes.h"
#include "UIKit/UINavigationController.h"

#include <QColor>

class UINavigationBar;

class TaviNavigationController : public UINavigationController {
public:
  static inline const QColor kDarkBarText = VLPalette::kText;

  using UINavigationController::UINavigationController;

  // Presents the route's screen from `from` inside a new navigation controller of this kind, animated; false when
  // no screen was made.
  template <class Route>
  static bool presentRoute(UIViewController& from, const Route& route) {
    auto screen = VLRoutes::make(route);
    if (screen) from.presentViewController(std::make_shared<TaviNavigationController>(screen), true);
    return bool(screen);
  }
  // A stack on the application's dark bar, the "话题" tab's, for the screens a push opens and for the recommended
  // topics of a first login: the screens pushed over them (a topic's page among them) draw their bar items white
  // for that bar, as they are pushed from "发现".
  static std::shared_ptr<TaviNavigationController> onTheTabsBar(const std::shared_ptr<UIViewController>& root);
  // The colour titles and buttons read in on the bar: white on a dark bar, kDarkBarText on a light one.
  static QColor barTextColor(const UINavigationBar& bar);

  // UIViewController:
  void viewDidLoad() override;
  // Screens darken the bar as they appear (the album picker, the editor): the tint follows the bar at each layout.
  void viewWillLayoutSubviews() override;
  QString className() const override { return QStringLiteral("TaviNavigationController"); }

private:
  void tintBar();
};

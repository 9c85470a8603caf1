#pragma once
// The navigation controller of the community screens that are presented on their own: its bar takes the
// community's light tint "#f7f7f8".

#include "UIKit/UINavigationController.h"

class TaviNavigationController : public UINavigationController {
public:
  using UINavigationController::UINavigationController;

  // UIViewController:
  void viewDidLoad() override;
  QString className() const override { return QStringLiteral("TaviNavigationController"); }
};

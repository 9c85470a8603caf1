#include "TaviNavigationController.h"

#include "Other/TaviTools.h"
#include "UIKit/UINavigationBar.h"

void TaviNavigationController::viewDidLoad() {
  UINavigationController::viewDidLoad();
  navigationBar()->setTintColor(TaviTools::colorWithHexString(QStringLiteral("#f7f7f8")));
}

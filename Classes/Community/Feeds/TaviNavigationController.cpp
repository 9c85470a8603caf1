/*
 * Keeps the bar's buttons readable by choosing their tint from the lightness of the bar's
 * effective colour, once at load and again at each layout pass.
 */
#include "TaviNavigationController.h"

#include "Other/VLContrast.h"
#include "Other/VLPalette.h"
#include "UIKit/UINavigationBar.h"

QColor TaviNavigationController::barTextColor(const UINavigationBar& bar) {
  // Titles on a dark bar get plain white, while tintBar gives the buttons there the community's
  // toolbar tint; on a light bar both use the same dark colour.
  return VLContrast::isLight(bar.effectiveBarColor()) ? kDarkBarText : QColor(Qt::white);
}

std::shared_ptr<TaviNavigationController> TaviNavigationController::onTheTabsBar(
    const std::shared_ptr<UIViewController>& root) {
  auto navigation = std::make_shared<TaviNavigationController>(root);
  navigation->navigationBar()->setBarTintColor(VLPalette::kBar);
  return navigation;
}

void TaviNavigationController::viewDidLoad() {
  UINavigationController::viewDidLoad();
  tintBar();
}

void TaviNavigationController::viewWillLayoutSubviews() {
  UINavigationController::viewWillLayoutSubviews();
  tintBar();
}

void TaviNavigationController::tintBar() {
  const auto bar = navigationBar();
  const QColor tint = VLContrast::isLight(bar->effectiveBarColor()) ? kDarkBarText : VLPalette::Community::kToolbar;
  // This runs at each layout, so the tint is set only when it differs.
  if (bar->tintColor() != tint) bar->setTintColor(tint);
}

#include "TaviNavigationController.h"

#include "Other/VLPalette.h"
#include "UIKit/UINavigationBar.h"

#include <cmath>

namespace {

// Above this relative luminance dark text stands out more than white does.
constexpr double kLightBarLuminance = 0.25;

double linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

bool isLight(const QColor& bar) {
  return 0.2126 * linear(bar.redF()) + 0.7152 * linear(bar.greenF()) + 0.0722 * linear(bar.blueF()) >
         kLightBarLuminance;
}

}  // namespace

QColor TaviNavigationController::barTextColor(const UINavigationBar& bar) {
  return isLight(bar.effectiveBarColor()) ? kDarkBarText : QColor(Qt::white);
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
  const QColor tint = isLight(bar->effectiveBarColor()) ? kDarkBarText : VLPalette::Community::kToolbar;
  if (bar->tintColor() != tint) bar->setTintColor(tint);
}

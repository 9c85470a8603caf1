/*
 * Keeps the pop-up menu shown through the facade and the look shared by all menus. The static
 * calls go through sharedMenu to show and dismiss, which own the current panel and the orientation
 * observer.
 */
#include "PmMenu.h"

#include "PmMenuView.h"

#include "Foundation/NotificationCenter.h"
#include "UIKit/UIApplication.h"

namespace {
// A static inside a function is built on first use, so it doesn't depend on the initialisation
// order of other files.
std::optional<QColor>& sharedTint() {
  static std::optional<QColor> tint;
  return tint;
}
std::optional<UIFont>& sharedFont() {
  static std::optional<UIFont> font;
  return font;
}
} // namespace

PmMenu& PmMenu::sharedMenu() {
  static PmMenu menu;
  return menu;
}

void PmMenu::showMenuInView(UIView& view, const CGRect& fromRect, std::vector<std::shared_ptr<PmMenuItem>> items) {
  sharedMenu().show(view, fromRect, std::move(items));
}

void PmMenu::dismissMenu() { sharedMenu().dismiss(); }

std::optional<QColor> PmMenu::tintColor() { return sharedTint(); }
void PmMenu::setTintColor(const QColor& color) { sharedTint() = color; }
std::optional<UIFont> PmMenu::titleFont() { return sharedFont(); }
void PmMenu::setTitleFont(const UIFont& font) { sharedFont() = font; }

void PmMenu::show(UIView& view, const CGRect& fromRect, std::vector<std::shared_ptr<PmMenuItem>> items) {
  if (menuView_) {
    menuView_->dismissMenu(false);
    menuView_.reset();
  }
  // A menu closed by a tap leaves the observer active; the next show reuses it instead of
  // registering a second one.
  if (!orientationObserver_.isActive()) {
    orientationObserver_ = NotificationCenter::defaultCenter().addObserverForName(
        UIApplicationWillChangeStatusBarOrientationNotification, nullptr, [](const Notification&) { dismissMenu(); });
  }
  menuView_ = std::make_shared<PmMenuView>();
  menuView_->showMenuInView(view, fromRect, std::move(items));
}

void PmMenu::dismiss() {
  if (menuView_) {
    menuView_->dismissMenu(false);
    menuView_.reset();
  }
  orientationObserver_.reset();
}

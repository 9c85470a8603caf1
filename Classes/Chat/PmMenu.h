#pragma once
// The pop-up menu's facade: at most one menu shows at a time (a new one closes the old one at once), and a turn
// of the interface closes it. The tint and the title font are shared by every menu of the process.

#include "PmMenuItem.h"

#include "Foundation/Subscription.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIView.h"

#include <memory>
#include <optional>
#include <vector>

class PmMenuView;

class PmMenu {
public:
  static PmMenu& sharedMenu();
  PmMenu(const PmMenu&) = delete;
  PmMenu& operator=(const PmMenu&) = delete;

  static void showMenuInView(UIView& view, const CGRect& fromRect, std::vector<std::shared_ptr<PmMenuItem>> items);
  static void dismissMenu();

  static std::optional<QColor> tintColor();
  static void setTintColor(const QColor& color);
  static std::optional<UIFont> titleFont();
  static void setTitleFont(const UIFont& font);

  void show(UIView& view, const CGRect& fromRect, std::vector<std::shared_ptr<PmMenuItem>> items);
  void dismiss();
  // The panel shown through the facade, if it is still up.
  std::shared_ptr<PmMenuView> menuView() const { return menuView_; }

private:
  PmMenu() = default;

  std::shared_ptr<PmMenuView> menuView_;
  Subscription orientationObserver_;
};

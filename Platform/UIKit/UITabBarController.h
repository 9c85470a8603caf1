#pragma once
// Screens side by side behind a tab bar: one shown at a time, chosen by a tap on its tab or by selectedIndex.
// The tab bar hides while the selected navigation controller shows a screen that hides the bottom bar; an opaque
// tab bar takes its 49 points from the screen, a translucent one lies over it.

#include "UITabBar.h"
#include "UITabBarControllerDelegate.h"
#include "UITabBarDelegate.h"
#include "UIViewController.h"

#include <memory>
#include <vector>

class UITabBarController : public UIViewController, public UITabBarDelegate {
public:
  UITabBarController() = default;

  const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return controllers_; }
  void setViewControllers(const std::vector<std::shared_ptr<UIViewController>>& controllers, bool animated = false);
  // -1 while there are no screens.
  qint64 selectedIndex() const { return selectedIndex_; }
  void setSelectedIndex(qint64 index);
  std::shared_ptr<UIViewController> selectedViewController() const;
  void setSelectedViewController(const std::shared_ptr<UIViewController>& controller);

  std::shared_ptr<UITabBar> tabBar();
  std::weak_ptr<UITabBarControllerDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<UITabBarControllerDelegate> delegate) { delegate_ = std::move(delegate); }

  bool isTabBarHidden() const;
  // The bar shows and lies over the screen (the screen's bottom 49 points are under it).
  bool tabBarOverlapsContent() const;
  // The selected stack changed; the bar shows or hides accordingly.
  void updateTabBarVisibility();

  // UIViewController:
  void loadView() override;
  QString className() const override { return QStringLiteral("UITabBarController"); }

  // UITabBarDelegate:
  void didSelectItem(UITabBar& tabBar, UITabBarItem& item) override;

protected:
  // UIViewController:
  std::vector<std::shared_ptr<UIViewController>> childViewControllersForAppearance() override;

private:
  void layoutTabs();
  void showSelected(const std::shared_ptr<UIViewController>& old);

  std::vector<std::shared_ptr<UIViewController>> controllers_;
  qint64 selectedIndex_ = -1;
  std::shared_ptr<UITabBar> tabBar_;
  std::weak_ptr<UITabBarControllerDelegate> delegate_;
};

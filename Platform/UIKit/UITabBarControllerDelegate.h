#pragma once
// Asked before a tapped tab is selected and told after. Optional methods.

class UITabBarController;
class UIViewController;

class UITabBarControllerDelegate {
public:
  virtual ~UITabBarControllerDelegate() = default;
  virtual bool shouldSelectViewController(UITabBarController& tabBarController, UIViewController& viewController) {
    return true;
  }
  virtual void didSelectViewController(UITabBarController& tabBarController, UIViewController& viewController) {}
};

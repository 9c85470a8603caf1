#pragma once
// Told before and after a navigation controller shows a screen (push, pop or a new stack). Optional methods.

#include <memory>

class UINavigationController;
class UIViewController;

class UINavigationControllerDelegate {
public:
  virtual ~UINavigationControllerDelegate() = default;
  virtual void willShowViewController(UINavigationController& navigationController, UIViewController& viewController,
                                      bool animated) {}
  virtual void didShowViewController(UINavigationController& navigationController, UIViewController& viewController,
                                     bool animated) {}
};

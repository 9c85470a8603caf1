#pragma once
// A stack of screens under a navigation bar: push, pop, pop to the root or to a given screen. The bar follows the
// stack (each screen's navigation item, a back button under every screen but the root), and the tab bar of an
// enclosing tab bar controller hides while a screen that hides the bottom bar is on the stack.
//
// Layout: the status bar's 20 points, the 44-point bar, and the top screen's view under the bar or below it (see
// UIViewController::edgesForExtendedLayout); with the bar hidden the screen fills the view. A screen laid out under
// the shown bar that automaticallyAdjustsScrollViewInsets has its scroll view (its view, or its view's first
// subview) inset at the top by the bar's bottom and scrolled to it, so its content starts below the bar.

#include "UINavigationBar.h"
#include "UINavigationBarDelegate.h"
#include "UINavigationControllerDelegate.h"
#include "UIViewController.h"

#include "Foundation/RunLoop.h"

#include <map>
#include <memory>
#include <vector>

class EdgePanGestureRecognizer;
class UIGestureRecognizer;
class UIScrollView;

class UINavigationController : public UIViewController, public UINavigationBarDelegate {
public:
  static constexpr double kTransitionDuration = 0.35;

  explicit UINavigationController(std::shared_ptr<UIViewController> rootViewController = nullptr);
  ~UINavigationController() override;

  const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return stack_; }
  void setViewControllers(const std::vector<std::shared_ptr<UIViewController>>& controllers, bool animated = false);
  std::shared_ptr<UIViewController> topViewController() const;
  // The top screen, or what is presented over the navigation controller.
  std::shared_ptr<UIViewController> visibleViewController() const;

  void pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated);
  // Null when only the root is left.
  std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated);
  // The screens taken off, bottom first.
  std::vector<std::shared_ptr<UIViewController>> popToRootViewControllerAnimated(bool animated);
  std::vector<std::shared_ptr<UIViewController>> popToViewController(
      const std::shared_ptr<UIViewController>& controller, bool animated);

  std::shared_ptr<UINavigationBar> navigationBar();
  bool isNavigationBarHidden() const { return navigationBarHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated = false);
  std::shared_ptr<UIGestureRecognizer> interactivePopGestureRecognizer();

  std::weak_ptr<UINavigationControllerDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<UINavigationControllerDelegate> delegate) { delegate_ = std::move(delegate); }

  // Whether a screen on the stack asks the tab bar to hide.
  bool hidesBottomBar() const;
  // Where a screen's view goes in the navigation controller's view.
  CGRect contentFrameForViewController(const UIViewController& controller) const;

  // UIViewController:
  void loadView() override;
  QString className() const override { return QStringLiteral("UINavigationController"); }

  // UINavigationBarDelegate:
  bool shouldPopItem(UINavigationBar& navigationBar, UINavigationItem& item) override;

protected:
  // UIViewController:
  std::vector<std::shared_ptr<UIViewController>> childViewControllersForAppearance() override;
  void finishRunningTransition() override;

private:
  struct Transition {
    std::shared_ptr<UIViewController> from;
    std::shared_ptr<UIViewController> to;
    std::vector<std::shared_ptr<UIViewController>> added;
    std::vector<std::shared_ptr<UIViewController>> removed;
    bool appearance = false;
    bool animated = false;
    Subscription task;
  };

  void replaceStack(std::vector<std::shared_ptr<UIViewController>> stack, bool animated, bool forward);
  void layoutNavigation();
  bool extendsUnderBar(const UIViewController& controller) const;
  void adjustScrollViewInsets(UIViewController& controller);
  void updateBarItems();
  void animateTransition(bool forward);

  std::vector<std::shared_ptr<UIViewController>> stack_;
  std::shared_ptr<UINavigationBar> navigationBar_;
  std::shared_ptr<UIView> statusBarBackground_;
  bool navigationBarHidden_ = false;
  std::shared_ptr<EdgePanGestureRecognizer> popGesture_;
  std::weak_ptr<UINavigationControllerDelegate> delegate_;
  std::unique_ptr<Transition> transition_;
  // The top inset each screen's scroll view got from adjustScrollViewInsets, so that it is changed only by the
  // difference and the screen's own inset is kept.
  std::map<std::weak_ptr<UIScrollView>, CGFloat, std::owner_less<>> adjustedTopInsets_;
};

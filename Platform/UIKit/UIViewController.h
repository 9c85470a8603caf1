#pragma once
// A screen's controller: it makes its view lazily (loadView, then viewDidLoad on first access) and hears about the
// appearance and layout of that view. Controllers nest (navigation and tab bar controllers hold their screens as
// children) and present others modally; appearance callbacks reach the children a container shows.
//
// Order of the callbacks when one screen replaces another (push, pop, tab switch, present, dismiss): the old
// screen's viewWillDisappear, the new one's viewWillAppear, then the old one's viewDidDisappear and the new one's
// viewDidAppear. Animated transitions finish on the run loop's clock; unanimated ones at once.

#include "UIApplication.h"
#include "UIResponder.h"
#include "UIView.h"

#include "Foundation/WeakSelf.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class UINavigationController;
class UINavigationItem;
class UITabBarController;
class UITabBarItem;

enum class UIModalTransitionStyle { CoverVertical, FlipHorizontal, CrossDissolve, PartialCurl };
enum class UIModalPresentationStyle {
  FullScreen,
  PageSheet,
  FormSheet,
  CurrentContext,
  Custom,
  OverFullScreen,
  OverCurrentContext
};

enum class UIRectEdge : unsigned {
  None = 0,
  Top = 1u << 0,
  Left = 1u << 1,
  Bottom = 1u << 2,
  Right = 1u << 3,
  All = 0xFu
};
inline UIRectEdge operator|(UIRectEdge a, UIRectEdge b) { return UIRectEdge(unsigned(a) | unsigned(b)); }
inline bool operator&(UIRectEdge a, UIRectEdge b) { return (unsigned(a) & unsigned(b)) != 0; }

class UIViewController : public UIResponder {
public:
  using Completion = std::function<void()>;

  // Seconds a modal presentation or dismissal takes when animated.
  static constexpr double kModalTransitionDuration = 0.4;

  UIViewController();
  ~UIViewController() override;

  std::shared_ptr<UIViewController> sharedController() { return sharedSelf(this); }

  // The view, loaded on first access.
  std::shared_ptr<UIView> view();
  UIView* viewIfLoaded() const { return view_.get(); }
  bool isViewLoaded() const { return view_ != nullptr; }
  void setView(const std::shared_ptr<UIView>& view);

  // Makes a plain view the size of the screen; subclasses may make their own and call setView.
  virtual void loadView();
  virtual void viewDidLoad() {}
  // Controllers built from an interface file in code call it once they are wired.
  virtual void awakeFromNib() {}
  virtual void viewWillAppear(bool animated) {}
  virtual void viewDidAppear(bool animated) {}
  virtual void viewWillDisappear(bool animated) {}
  virtual void viewDidDisappear(bool animated) {}
  virtual void viewWillLayoutSubviews() {}
  virtual void viewDidLayoutSubviews() {}
  virtual void didReceiveMemoryWarning() {}

  QString title() const { return title_; }
  // Also titles the navigation item and the tab bar item, as on the phone.
  virtual void setTitle(const QString& title);

  std::shared_ptr<UINavigationItem> navigationItem();
  std::shared_ptr<UITabBarItem> tabBarItem();
  void setTabBarItem(std::shared_ptr<UITabBarItem> item) { tabBarItem_ = std::move(item); }

  // Layout under the bars of a container.
  bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
  void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }
  UIRectEdge edgesForExtendedLayout() const { return edgesForExtendedLayout_; }
  void setEdgesForExtendedLayout(UIRectEdge edges) { edgesForExtendedLayout_ = edges; }
  bool extendedLayoutIncludesOpaqueBars() const { return extendedLayoutIncludesOpaqueBars_; }
  void setExtendedLayoutIncludesOpaqueBars(bool includes) { extendedLayoutIncludesOpaqueBars_ = includes; }
  bool automaticallyAdjustsScrollViewInsets() const { return automaticallyAdjustsScrollViewInsets_; }
  void setAutomaticallyAdjustsScrollViewInsets(bool adjusts) { automaticallyAdjustsScrollViewInsets_ = adjusts; }

  // Status bar wishes; the application decides the style itself (it sets it on the application object).
  virtual UIStatusBarStyle preferredStatusBarStyle() const { return UIStatusBarStyle::Default; }
  virtual bool prefersStatusBarHidden() const { return false; }
  void setNeedsStatusBarAppearanceUpdate() {}

  // Containment
  std::shared_ptr<UIViewController> parentViewController() const;
  const std::vector<std::shared_ptr<UIViewController>>& childViewControllers() const { return children_; }
  // Calls willMoveToParentViewController on the child; the caller adds its view and calls didMove.
  void addChildViewController(const std::shared_ptr<UIViewController>& child);
  // Calls didMoveToParentViewController(nullptr); the caller calls willMove(nullptr) first.
  void removeFromParentViewController();
  virtual void willMoveToParentViewController(UIViewController* parent) {}
  virtual void didMoveToParentViewController(UIViewController* parent) {}
  // Swaps two children's views in this controller's view; both must be distinct children already (a debug check;
  // a release program logs and does nothing).
  void transitionFromViewController(const std::shared_ptr<UIViewController>& from,
                                    const std::shared_ptr<UIViewController>& to, double duration,
                                    const std::function<void()>& animations, std::function<void(bool)> completion);
  // The nearest container of that kind above this controller.
  std::shared_ptr<UINavigationController> navigationController() const;
  std::shared_ptr<UITabBarController> tabBarController() const;
  bool isMovingToParentViewController() const { return movingToParent_; }
  bool isMovingFromParentViewController() const { return movingFromParent_; }

  // Modal presentation. The presenting controller is the outermost container of the caller.
  void presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
                             Completion completion = {});
  // Dismisses what this controller presents or, when it presents nothing, the presentation it belongs to.
  void dismissViewControllerAnimated(bool animated, Completion completion = {});
  std::shared_ptr<UIViewController> presentedViewController() const { return presented_; }
  std::shared_ptr<UIViewController> presentingViewController() const;
  UIModalTransitionStyle modalTransitionStyle() const { return modalTransitionStyle_; }
  void setModalTransitionStyle(UIModalTransitionStyle style) { modalTransitionStyle_ = style; }
  UIModalPresentationStyle modalPresentationStyle() const { return modalPresentationStyle_; }
  void setModalPresentationStyle(UIModalPresentationStyle style) { modalPresentationStyle_ = style; }
  bool isBeingPresented() const { return beingPresented_; }
  bool isBeingDismissed() const { return beingDismissed_; }

  // Appearance. Containers and the window drive these; each begin is ended once, and the callbacks reach the
  // children childViewControllersForAppearance names.
  void beginAppearanceTransition(bool isAppearing, bool animated);
  void endAppearanceTransition();
  // On screen or coming on screen.
  bool isAppearing() const { return appearState_ == AppearState::Appearing || appearState_ == AppearState::Appeared; }
  bool hasAppeared() const { return appearState_ == AppearState::Appeared; }
  virtual bool shouldAutomaticallyForwardAppearanceMethods() const { return true; }

  // UIResponder:
  UIResponder* nextResponder() const override;
  QString className() const override { return QStringLiteral("UIViewController"); }

protected:
  // The children whose views this controller shows; they appear and disappear with it.
  virtual std::vector<std::shared_ptr<UIViewController>> childViewControllersForAppearance();
  // Containers finish a running transition before anything else changes their children.
  virtual void finishRunningTransition() {}
  // Sets the child's parent link (containers adopt children given to their constructors).
  void adoptChild(const std::shared_ptr<UIViewController>& child);
  void adoptChildInConstructor(const std::shared_ptr<UIViewController>& child);
  // Between viewWillAppear and viewDidAppear.
  bool isComingOnScreen() const { return appearState_ == AppearState::Appearing; }
  // A child that began appearing during this controller's appearance ends it with this controller.
  void forwardAppearanceTo(const std::shared_ptr<UIViewController>& child) { forwardedAppearance_.push_back(child); }
  void setMovingToParent(bool moving) { movingToParent_ = moving; }
  void setMovingFromParent(bool moving) { movingFromParent_ = moving; }

private:
  enum class AppearState { Disappeared, Appearing, Appeared, Disappearing };
  struct Presentation;

  UIViewController* presentationRoot();
  void dismissPresented(bool animated, Completion completion);
  void finishPresentationTransition();
  // A dismissal that ended takes over what its top screen came to present while it left (see the definition).
  void takeOverPresentation(const std::shared_ptr<UIViewController>& controller);

  std::shared_ptr<UIView> view_;
  QString title_;
  std::shared_ptr<UINavigationItem> navigationItem_;
  std::shared_ptr<UITabBarItem> tabBarItem_;
  bool hidesBottomBarWhenPushed_ = false;
  UIRectEdge edgesForExtendedLayout_ = UIRectEdge::All;
  bool extendedLayoutIncludesOpaqueBars_ = false;
  bool automaticallyAdjustsScrollViewInsets_ = true;

  // The parent keeps its children; the link back is cleared by the parent when it lets a child go.
  UIViewController* parent_ = nullptr;
  std::vector<std::shared_ptr<UIViewController>> children_;
  bool movingToParent_ = false;
  bool movingFromParent_ = false;

  // The presenter keeps what it presents; the link back is cleared likewise.
  std::shared_ptr<UIViewController> presented_;
  UIViewController* presenting_ = nullptr;
  UIModalTransitionStyle modalTransitionStyle_ = UIModalTransitionStyle::CoverVertical;
  UIModalPresentationStyle modalPresentationStyle_ = UIModalPresentationStyle::FullScreen;
  bool beingPresented_ = false;
  bool beingDismissed_ = false;
  std::unique_ptr<Presentation> transition_;

  AppearState appearState_ = AppearState::Disappeared;
  bool appearanceAnimated_ = false;
  std::vector<std::weak_ptr<UIViewController>> forwardedAppearance_;
};

/*
 * Keeps a stack of view controllers and shows the last one's view under a navigation bar. Push,
 * pop and whole-stack changes each build a new stack and hand it to replaceStack, which ends a
 * running transition, adopts newcomers, swaps stack_ and places the new top view.
 * finishRunningTransition then runs at once, or after the slide, to take out the old view, release
 * removed children and tell the delegate. While transition_ is set, stack_ therefore already holds
 * the final state. Layout runs through the container view's callback and reads the same stack and
 * bar state.
 */
#include "UINavigationController.h"

#include "ContainerView.h"
#include "EdgePanGestureRecognizer.h"
#include "UIApplication.h"
#include "UINavigationItem.h"
#include "UIScreen.h"
#include "UIScrollView.h"
#include "UITabBarController.h"
#include "UIViewAnimation.h"

#include "Foundation/SystemLog.h"
#include "Foundation/WeakSelf.h"

#include <algorithm>

namespace {

// Compares pointers, so two controllers with equal content still count as different screens.
bool contains(const std::vector<std::shared_ptr<UIViewController>>& list, const std::shared_ptr<UIViewController>& c) {
  return std::find(list.begin(), list.end(), c) != list.end();
}

CGFloat statusBarHeight() {
  return UIApplication::sharedApplication().isStatusBarHidden() ? 0 : UIApplication::kStatusBarHeight;
}

// The scroll view a screen's insets are adjusted for: its view, or the first view in it.
std::shared_ptr<UIScrollView> insetScrollViewOf(UIViewController& controller) {
  auto view = controller.view();
  if (auto scrollView = std::dynamic_pointer_cast<UIScrollView>(view)) return scrollView;
  // Only the first subview is tried; with none, or one of another kind, the result is null and no
  // inset is applied.
  return view->subviews().empty() ? nullptr : std::dynamic_pointer_cast<UIScrollView>(view->subviews().front());
}

}  // namespace

UINavigationController::UINavigationController(std::shared_ptr<UIViewController> rootViewController) {
  if (rootViewController) {
    stack_.push_back(rootViewController);
    // The root skips replaceStack, which needs a shared pointer to this controller; none owns it
    // while the constructor runs.
    adoptChildInConstructor(rootViewController);
  }
}

UINavigationController::~UINavigationController() {
  if (transition_) transition_->task.reset();
}

std::shared_ptr<UIViewController> UINavigationController::topViewController() const {
  return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<UIViewController> UINavigationController::visibleViewController() const {
  if (auto presented = presentedViewController()) return presented;
  return topViewController();
}

std::shared_ptr<UINavigationBar> UINavigationController::navigationBar() {
  // Created on first use because the delegate needs a shared pointer to this controller. The items
  // are filled in right after, as updateBarItems does nothing before the bar exists.
  if (!navigationBar_) {
    navigationBar_ = std::make_shared<UINavigationBar>(
        CGRect(0, statusBarHeight(), UIScreen::mainScreen().bounds().width(), UINavigationBar::kHeight));
    navigationBar_->setDelegate(sharedSelf(this));
    updateBarItems();
  }
  return navigationBar_;
}

std::shared_ptr<UIGestureRecognizer> UINavigationController::interactivePopGestureRecognizer() {
  if (!popGesture_) {
    const auto weak = weakSelf(this);
    // Holds the controller weakly, since the controller owns the recognizer. The pop starts when
    // the pan ends, and the stack is checked again because it may have shrunk during the pan.
    popGesture_ = std::make_shared<EdgePanGestureRecognizer>([weak](UIGestureRecognizer& recognizer) {
      auto nav = weak.lock();
      if (nav && recognizer.state() == UIGestureRecognizerState::Ended && nav->stack_.size() > 1) {
        nav->popViewControllerAnimated(true);
      }
    });
    // Never a pop from the root, whatever the delegate answers.
    popGesture_->setCanBegin([weak] {
      auto nav = weak.lock();
      return nav && nav->stack_.size() > 1 && !nav->transition_;
    });
    popGesture_->setCancelsTouchesInView(true);
  }
  return popGesture_;
}

void UINavigationController::loadView() {
  const auto weak = weakSelf(this);
  auto view = std::make_shared<ContainerView>(UIScreen::mainScreen().bounds(), [weak] {
    if (auto nav = weak.lock()) nav->layoutNavigation();
  });
  view->setBackgroundColor(QColor(Qt::white));
  setView(view);
  statusBarBackground_ = std::make_shared<UIView>();
  view->addSubview(statusBarBackground_);
  view->addSubview(navigationBar());
  view->addGestureRecognizer(interactivePopGestureRecognizer());
  if (auto top = topViewController()) view->insertSubview(top->view(), 0);
  // Comes last because it uses the bar and the background without a check, and places the top view
  // only once that is a subview here.
  layoutNavigation();
}

// Layout

CGRect UINavigationController::contentFrameForViewController(const UIViewController& controller) const {
  const CGRect bounds = viewIfLoaded() ? viewIfLoaded()->bounds() : UIScreen::mainScreen().bounds();
  CGFloat top = 0;
  // The bar is tested before extendsUnderBar, which dereferences it. With a 20-point status bar
  // and the 44-point bar, a screen that stays below starts at 64.
  if (!navigationBarHidden_ && navigationBar_ && !extendsUnderBar(controller))
    top = statusBarHeight() + UINavigationBar::kHeight;
  CGFloat bottom = bounds.height();
  if (auto tab = tabBarController()) {
    if (tab->tabBarOverlapsContent() && !(controller.edgesForExtendedLayout() & UIRectEdge::Bottom)) {
      bottom -= UITabBar::kHeight;
    }
  }
  // A view shorter than its bars gives height 0, not a negative one.
  return CGRect(0, top, bounds.width(), std::max<CGFloat>(0, bottom - top));
}

bool UINavigationController::extendsUnderBar(const UIViewController& controller) const {
  // A translucent bar needs only the top edge in the screen's extended layout; an opaque one also
  // needs extendedLayoutIncludesOpaqueBars.
  return (controller.edgesForExtendedLayout() & UIRectEdge::Top) &&
         (navigationBar_->isTranslucent() || controller.extendedLayoutIncludesOpaqueBars());
}

void UINavigationController::adjustScrollViewInsets(UIViewController& controller) {
  std::erase_if(adjustedTopInsets_, [](const auto& entry) { return entry.first.expired(); });
  auto scrollView = insetScrollViewOf(controller);
  if (!scrollView) return;
  const bool adjusts = controller.automaticallyAdjustsScrollViewInsets() && !navigationBarHidden_ &&
                       navigationBar_ && extendsUnderBar(controller);
  // Zero takes back an earlier adjustment, for instance once the bar is hidden.
  const CGFloat top = adjusts ? navigationBar_->frame().bottom() : 0;
  CGFloat& applied = adjustedTopInsets_[scrollView];
  if (top == applied) return;
  UIEdgeInsets inset = scrollView->contentInset();
  // Read before the inset changes: content resting at its top follows the new inset, while content
  // scrolled elsewhere is not moved here.
  const bool atTop = scrollView->contentOffset().y() == -inset.top;
  // With an own inset of 10, a top of 64 gives 74. If the top later becomes 44, the difference of
  // -20 gives 54, and the own 10 is kept.
  inset.top += top - applied;
  scrollView->setContentInset(inset);
  UIEdgeInsets indicators = scrollView->scrollIndicatorInsets();
  indicators.top += top - applied;
  scrollView->setScrollIndicatorInsets(indicators);
  if (atTop) scrollView->setContentOffset(CGPoint(scrollView->contentOffset().x(), -inset.top));
  applied = top;
}

void UINavigationController::layoutNavigation() {
  auto* view = viewIfLoaded();
  if (!view) return;
  const CGRect bounds = view->bounds();
  const CGFloat statusHeight = statusBarHeight();
  navigationBar_->setFrame(CGRect(0, statusHeight, bounds.width(), UINavigationBar::kHeight));
  navigationBar_->setHidden(navigationBarHidden_);
  statusBarBackground_->setFrame(CGRect(0, 0, bounds.width(), statusHeight));
  statusBarBackground_->setBackgroundColor(navigationBar_->effectiveBarColor());
  statusBarBackground_->setHidden(navigationBarHidden_);
  // Skips a top view that is not in this view yet; replaceStack sets the frame itself before
  // inserting it.
  if (auto top = topViewController(); top && top->isViewLoaded() && top->viewIfLoaded()->superview() == view) {
    top->viewIfLoaded()->setFrame(contentFrameForViewController(*top));
    adjustScrollViewInsets(*top);
  }
  view->bringSubviewToFront(statusBarBackground_.get());
  // Raised last, so the bar ends in front of the background and both in front of the screens.
  view->bringSubviewToFront(navigationBar_.get());
}

void UINavigationController::setNavigationBarHidden(bool hidden, bool animated) {
  if (hidden == navigationBarHidden_) return;
  navigationBarHidden_ = hidden;
  if (auto* view = viewIfLoaded()) {
    view->setNeedsLayout();
    view->layoutIfNeeded();
  }
}

void UINavigationController::updateBarItems() {
  if (!navigationBar_) return;
  std::vector<std::shared_ptr<UINavigationItem>> items;
  for (const auto& controller : stack_) items.push_back(controller->navigationItem());
  navigationBar_->setItems(items);
}

bool UINavigationController::hidesBottomBar() const {
  // Starts above the root, whose own flag does not count. With A, B, C on the stack and only B
  // asking, the bar stays hidden until B is popped.
  for (size_t i = 1; i < stack_.size(); ++i) {
    if (stack_[i]->hidesBottomBarWhenPushed()) return true;
  }
  return false;
}

// Stack

void UINavigationController::pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated) {
  if (!controller) return;
  // replaceStack finds added and removed screens by pointer, so a controller may be on the stack
  // only once.
  if (contains(stack_, controller)) {
    NSLog(QStringLiteral("Pushing the same view controller instance more than once is not supported (%1)")
              .arg(controller->className()));
    return;
  }
  if (dynamic_cast<UINavigationController*>(controller.get())) {
    NSLog(QStringLiteral("Pushing a navigation controller is not supported"));
    return;
  }
  // A changed copy is passed on, because replaceStack compares it with the untouched stack_.
  auto stack = stack_;
  stack.push_back(controller);
  replaceStack(std::move(stack), animated, true);
}

std::shared_ptr<UIViewController> UINavigationController::popViewControllerAnimated(bool animated) {
  if (stack_.size() < 2) return nullptr;
  auto popped = stack_.back();
  auto stack = stack_;
  stack.pop_back();
  replaceStack(std::move(stack), animated, false);
  return popped;
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToRootViewControllerAnimated(bool animated) {
  if (stack_.size() < 2) return {};
  // The argument refers into stack_, which is fine because popToViewController is done with it
  // before the stack is swapped.
  return popToViewController(stack_.front(), animated);
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::popToViewController(
    const std::shared_ptr<UIViewController>& controller, bool animated) {
  auto it = std::find(stack_.begin(), stack_.end(), controller);
  if (it == stack_.end()) return {};
  // For A, B, C and target A, this is B, C and the new stack is A. A target already on top gives
  // an empty list and no transition.
  std::vector<std::shared_ptr<UIViewController>> popped(it + 1, stack_.end());
  if (popped.empty()) return {};
  replaceStack(std::vector<std::shared_ptr<UIViewController>>(stack_.begin(), it + 1), animated, false);
  return popped;
}

void UINavigationController::setViewControllers(const std::vector<std::shared_ptr<UIViewController>>& controllers,
                                                bool animated) {
  std::vector<std::shared_ptr<UIViewController>> stack;
  for (const auto& c : controllers) {
    // Nulls and repeats are dropped, keeping the first occurrence: A, null, B, A becomes A, B.
    if (c && !contains(stack, c)) stack.push_back(c);
  }
  // Forward when the new top was not on the old stack: from A, B to A, C slides as a push, to A as
  // a pop.
  const bool forward = !stack.empty() && !contains(stack_, stack.back());
  replaceStack(std::move(stack), animated, forward);
}

void UINavigationController::replaceStack(std::vector<std::shared_ptr<UIViewController>> stack, bool animated,
                                          bool forward) {
  // Settles the earlier change first, so two transitions never overlap and its removed children
  // are released before the stacks are compared.
  finishRunningTransition();
  auto keep = sharedController();
  auto oldTop = topViewController();
  auto newTop = stack.empty() ? nullptr : stack.back();

  auto transition = std::make_unique<Transition>();
  for (const auto& c : stack) {
    if (!contains(stack_, c)) transition->added.push_back(c);
  }
  for (const auto& c : stack_) {
    if (!contains(stack, c)) transition->removed.push_back(c);
  }
  for (const auto& c : transition->added) {
    if (auto* oldParent = c->parentViewController().get(); oldParent && oldParent != this) {
      c->removeFromParentViewController();
    }
    // The matching didMoveToParentViewController is sent from finishRunningTransition. Removed
    // screens likewise stay children until then, as their view may still be sliding.
    c->willMoveToParentViewController(this);
    adoptChild(c);
  }
  for (const auto& c : transition->removed) c->willMoveToParentViewController(nullptr);
  // Swapped before the delegate, tab bar and layout calls below, which can then ask for the new
  // top and hidesBottomBar.
  stack_ = std::move(stack);
  updateBarItems();

  transition->from = oldTop;
  transition->to = newTop;
  const bool viewLoaded = isViewLoaded();
  transition->appearance = viewLoaded && (hasAppeared() || isComingOnScreen()) && oldTop != newTop;
  // Without both an old and a new top, or before this controller has appeared, there is nothing to
  // slide and the change completes at once.
  transition->animated = animated && hasAppeared() && oldTop && newTop && oldTop != newTop;

  auto delegate = delegate_.lock();
  if (delegate && newTop && oldTop != newTop) delegate->willShowViewController(*this, *newTop, animated);

  if (viewLoaded && newTop && oldTop != newTop) {
    auto newView = newTop->view();
    auto* container = viewIfLoaded();
    newView->setFrame(contentFrameForViewController(*newTop));
    adjustScrollViewInsets(*newTop);
    // A pushed view goes above the old one; a popped-to view goes below, so the leaving screen
    // uncovers it.
    if (oldTop && oldTop->isViewLoaded() && oldTop->viewIfLoaded()->superview() == container) {
      if (forward) container->insertSubviewAbove(newView, oldTop->viewIfLoaded());
      else container->insertSubviewBelow(newView, oldTop->viewIfLoaded());
    } else {
      container->insertSubviewBelow(newView, statusBarBackground_.get());
    }
    if (transition->appearance) {
      if (oldTop) {
        oldTop->beginAppearanceTransition(false, transition->animated);
        // Closed here because finishRunningTransition ends appearance transitions only once this
        // controller has appeared.
        if (!hasAppeared()) oldTop->endAppearanceTransition();
      }
      newTop->beginAppearanceTransition(true, transition->animated);
      if (!hasAppeared()) forwardAppearanceTo(newTop);
    }
  }
  // Precedes the layout pass, since the content frame depends on whether the tab bar overlaps the
  // content.
  if (auto tab = tabBarController()) tab->updateTabBarVisibility();
  if (auto* view = viewIfLoaded()) view->layoutIfNeeded();

  transition_ = std::move(transition);
  if (transition_->animated) {
    animateTransition(forward);
    const auto weak = weakSelf(this);
    transition_->task = RunLoop::main().schedule(kTransitionDuration, TimerModes::Common, [weak] {
      if (auto nav = weak.lock()) nav->finishRunningTransition();
    });
  } else {
    // Unanimated changes take the same closing path, so children and delegate get the same calls.
    finishRunningTransition();
  }
}

void UINavigationController::animateTransition(bool forward) {
  // Only what the user sees slides; the stack changed already and the transition ends on the run loop's clock.
  auto from = transition_->from;
  auto to = transition_->to;
  if (!from || !to || !from->isViewLoaded() || !to->isViewLoaded()) return;
  auto* fromView = from->viewIfLoaded();
  auto* toView = to->viewIfLoaded();
  const CGRect toFrame = toView->frame();
  const CGRect fromFrame = fromView->frame();
  const CGFloat width = toFrame.width();
  // At width 320, a push starts the new view at x = 320 and moves the old one to about -107; a pop
  // starts the new view at -107 and moves the old one to 320.
  UIViewAnimation::performWithoutAnimation(
      [&] { toView->setFrame(toFrame.translated(forward ? width : -width / 3, 0)); });
  auto toShared = to->view();
  auto fromShared = from->view();
  const CGRect fromTarget = fromFrame.translated(forward ? -width / 3 : width, 0);
  UIViewAnimation::animateWithDuration(kTransitionDuration, [toShared, fromShared, toFrame, fromTarget] {
    toShared->setFrame(toFrame);
    fromShared->setFrame(fromTarget);
  });
}

void UINavigationController::finishRunningTransition() {
  if (!transition_) return;
  // Taken out of the member first, so a callback below may push or pop again without finishing
  // this transition twice.
  auto transition = std::move(transition_);
  transition_.reset();
  transition->task.reset();
  auto keep = sharedController();
  auto from = transition->from;
  auto to = transition->to;
  if (from && from != to && from->isViewLoaded() && from->viewIfLoaded()->superview() == viewIfLoaded()) {
    from->viewIfLoaded()->removeFromSuperview();
  }
  if (transition->appearance && hasAppeared()) {
    if (from) from->endAppearanceTransition();
    if (to) to->endAppearanceTransition();
  }
  for (const auto& c : transition->removed) {
    // A screen that got another parent in the meantime is left with it.
    if (c->parentViewController().get() == this) c->removeFromParentViewController();
  }
  for (const auto& c : transition->added) c->didMoveToParentViewController(this);
  // Changing only the screens below the top, or emptying the stack, is not reported as a shown
  // screen.
  if (to && from != to) {
    if (auto* view = viewIfLoaded()) {
      view->setNeedsLayout();
      view->layoutIfNeeded();
    }
    if (auto delegate = delegate_.lock()) delegate->didShowViewController(*this, *to, transition->animated);
  }
}

std::vector<std::shared_ptr<UIViewController>> UINavigationController::childViewControllersForAppearance() {
  if (auto top = topViewController()) return {top};
  return {};
}

bool UINavigationController::shouldPopItem(UINavigationBar&, UINavigationItem& item) {
  // The back button pops the screen; the screen's pop takes the bar's item with it.
  auto top = topViewController();
  // A request for any item but the top screen's is ignored. The answer is false either way,
  // because replaceStack gives the bar its new items itself.
  if (top && top->navigationItem().get() == &item) popViewControllerAnimated(true);
  return false;
}

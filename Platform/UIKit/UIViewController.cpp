/*
 * Runs the life of a view controller: loading its view on first use, holding its children, sending
 * appearance callbacks and presenting other controllers modally. Owning links (children_,
 * presented_) are shared pointers, while the links back (parent_, presenting_) are raw and are
 * cleared by the owner. Appearance changes come in pairs, a begin that tells the controller and
 * then its visible children, and an end that goes to the same ones. A modal transition begins
 * these pairs, keeps its state in the presenter's transition_ and ends them in
 * finishPresentationTransition(), which the run loop calls after the animation, or the next
 * present or dismiss calls early.
 */
#include "UIViewController.h"

#include "UINavigationController.h"
#include "UINavigationItem.h"
#include "UIScreen.h"
#include "UITabBarController.h"
#include "UITabBarItem.h"
#include "UIViewAnimation.h"
#include "UIWindow.h"

#include "Foundation/DebugCheck.h"
#include "Foundation/RunLoop.h"
#include "Foundation/SystemLog.h"
#include "Foundation/WeakSelf.h"

#include <algorithm>

// A modal transition in progress, kept by the presenting controller.
struct UIViewController::Presentation {
  bool presenting = true;
  // The controller coming on screen (present) or leaving it (dismiss).
  std::shared_ptr<UIViewController> moving;
  // Dismissal: every controller of the chain, outermost first.
  std::vector<std::shared_ptr<UIViewController>> chain;
  // Whether the presenter's view leaves or returns with this transition. Decided once at the
  // start, so that the finish ends an appearance change exactly when one was begun.
  bool presenterChanges = false;
  Completion completion;
  Subscription task;
};

namespace {

// The three styles named here leave the presenter's view in the window, so it gets no appearance
// callbacks; the others take it out once the presented view is in place.
bool coversPresenter(UIModalPresentationStyle style) {
  return style != UIModalPresentationStyle::OverFullScreen && style != UIModalPresentationStyle::OverCurrentContext &&
         style != UIModalPresentationStyle::Custom;
}

// Animates between the view's present place and a spot one height further down, or between clear
// and its own alpha. A view at top 0 with height 480 slides in from top 480. The blocks may
// capture the view by reference because they run before animateWithDuration returns.
void animateModalView(UIView& view, UIModalTransitionStyle style, bool appearing) {
  // Only what the user sees moves; the transition itself ends on the run loop's clock.
  const CGRect finalFrame = view.frame();
  if (style == UIModalTransitionStyle::CrossDissolve) {
    const double finalAlpha = appearing ? view.alpha() : 0.0;
    // The starting value is set with animations off, so that an enclosing animations block does
    // not record it as a change of its own.
    if (appearing) UIViewAnimation::performWithoutAnimation([&view] { view.setAlpha(0); });
    UIViewAnimation::animateWithDuration(UIViewController::kModalTransitionDuration,
                                         [&view, finalAlpha] { view.setAlpha(finalAlpha); });
    return;
  }
  CGRect offscreen = finalFrame;
  offscreen.moveTop(finalFrame.top() + finalFrame.height());
  if (appearing) UIViewAnimation::performWithoutAnimation([&view, offscreen] { view.setFrame(offscreen); });
  const CGRect target = appearing ? finalFrame : offscreen;
  UIViewAnimation::animateWithDuration(UIViewController::kModalTransitionDuration,
                                       [&view, target] { view.setFrame(target); });
}

}  // namespace

UIViewController::UIViewController() = default;

// The view, the children and the presented controller may outlive this one, so their raw links
// back are cleared, but just where they still point here.
UIViewController::~UIViewController() {
  if (view_) view_->setOwningViewController({}, {});
  for (auto& child : children_) {
    if (child->parent_ == this) child->parent_ = nullptr;
  }
  if (presented_ && presented_->presenting_ == this) presented_->presenting_ = nullptr;
  if (transition_) transition_->task.reset();
}

// View

std::shared_ptr<UIView> UIViewController::view() {
  // loadView() has to set a view without asking for view() first, which would call loadView()
  // again. If it sets none, a plain one the size of the screen steps in. viewDidLoad() runs with
  // view_ already set, so it may use view() freely.
  if (!view_) {
    loadView();
    if (!view_) setView(std::make_shared<UIView>(UIScreen::mainScreen().bounds()));
    viewDidLoad();
  }
  return view_;
}

void UIViewController::setView(const std::shared_ptr<UIView>& view) {
  if (view_ == view) return;
  if (view_) view_->setOwningViewController({}, {});
  view_ = view;
  if (view_) {
    view_->setOwningViewController({}, weakSelf(this).lock());
  }
}

void UIViewController::loadView() { setView(std::make_shared<UIView>(UIScreen::mainScreen().bounds())); }

UIResponder* UIViewController::nextResponder() const {
  // Events climb through the view tree first; the parent controller is next when the view is not
  // loaded or has no superview.
  if (view_ && view_->superview()) return view_->superview();
  return parent_;
}

// Titles and items

void UIViewController::setTitle(const QString& title) {
  // Stored first because the two calls below create missing items, and a new item starts with
  // title_.
  title_ = title;
  navigationItem()->setTitle(title);
  tabBarItem()->setTitle(title);
}

std::shared_ptr<UINavigationItem> UIViewController::navigationItem() {
  if (!navigationItem_) navigationItem_ = std::make_shared<UINavigationItem>(title_);
  return navigationItem_;
}

std::shared_ptr<UITabBarItem> UIViewController::tabBarItem() {
  if (!tabBarItem_) {
    tabBarItem_ = std::make_shared<UITabBarItem>();
    tabBarItem_->setTitle(title_);
  }
  return tabBarItem_;
}

// Containment

std::shared_ptr<UIViewController> UIViewController::parentViewController() const {
  return parent_ ? parent_->sharedController() : nullptr;
}

// Sends no callbacks and posts no appearance, unlike addChildViewController(); a child that
// already has a parent stays where it is.
void UIViewController::adoptChildInConstructor(const std::shared_ptr<UIViewController>& child) {
  // Called while the container is being made, before it can be shared.
  if (!child || child->parent_) return;
  child->parent_ = this;
  children_.push_back(child);
}

// Makes the child belong here exactly once: a child already linked is added to the list if it is
// missing, and one with another parent leaves that parent first. The removal clears parent_, so
// the new link has to be set after it.
void UIViewController::adoptChild(const std::shared_ptr<UIViewController>& child) {
  if (!child || child->parent_ == this) {
    if (child && std::find(children_.begin(), children_.end(), child) == children_.end()) children_.push_back(child);
    return;
  }
  if (child->parent_) child->removeFromParentViewController();
  children_.push_back(child);
  child->parent_ = this;
}

void UIViewController::addChildViewController(const std::shared_ptr<UIViewController>& child) {
  if (!child || child.get() == this || child->parent_ == this) return;
  // Called while the old parent, if there is one, is still linked.
  child->willMoveToParentViewController(this);
  adoptChild(child);
  // A child whose view joins a parent already on screen appears with it, once its view is in place.
  std::weak_ptr<UIViewController> weakChild = child;
  const auto weakParent = weakSelf(this);
  RunLoop::main().post([weakChild, weakParent] {
    auto child = weakChild.lock();
    auto parent = weakParent.lock();
    // Things may have changed since the post, so they are checked again: the child is still here,
    // the parent has appeared, and the child's view is in a window. The state check leaves out a
    // child that got its callbacks some other way.
    if (!child || !parent || child->parent_ != parent.get()) return;
    if (!parent->hasAppeared() || child->appearState_ != AppearState::Disappeared) return;
    if (!child->isViewLoaded() || !child->viewIfLoaded()->window()) return;
    child->beginAppearanceTransition(true, false);
    child->endAppearanceTransition();
  });
}

void UIViewController::removeFromParentViewController() {
  UIViewController* parent = parent_;
  if (!parent) return;
  // The parent's list may hold the last reference, and erasing it would destroy this object in the
  // middle of the method.
  auto keep = sharedController();
  // The disappearance is sent while the parent is still linked; a controller caught while
  // appearing goes straight to disappearing.
  if (appearState_ == AppearState::Appeared || appearState_ == AppearState::Appearing) {
    beginAppearanceTransition(false, false);
    endAppearanceTransition();
  }
  auto& siblings = parent->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
  parent_ = nullptr;
  didMoveToParentViewController(nullptr);
}

void UIViewController::transitionFromViewController(const std::shared_ptr<UIViewController>& from,
                                                    const std::shared_ptr<UIViewController>& to, double duration,
                                                    const std::function<void()>& animations,
                                                    std::function<void(bool)> completion) {
  if (!from || !to || from->parent_ != this || to->parent_ != this || from == to) {
    NSLog(QStringLiteral("transitionFromViewController: both controllers must be children of the receiver"));
    VL_DCHECK(!"both transition partners are distinct children of the receiver");
    return;
  }
  auto fromView = from->view();
  auto toView = to->view();
  UIView* container = fromView->superview();
  if (!container) container = view().get();
  toView->setFrame(fromView->frame());
  container->insertSubviewAbove(toView, fromView.get());
  // Asked once and kept for the finish, so that the ends match the begins even if the receiver
  // leaves the screen meanwhile.
  const bool onScreen = isAppearing();
  if (onScreen) {
    from->beginAppearanceTransition(false, duration > 0);
    to->beginAppearanceTransition(true, duration > 0);
  }
  if (animations) UIViewAnimation::animateWithDuration(duration, animations);
  std::weak_ptr<UIViewController> weakFrom = from;
  std::weak_ptr<UIViewController> weakTo = to;
  // Weak references, because either child may be gone when the time is up; the completion still
  // runs. With a duration of zero this runs before the method returns. The old view leaves its
  // superview, but its controller remains a child.
  auto finish = [weakFrom, weakTo, onScreen, completion = std::move(completion)] {
    auto from = weakFrom.lock();
    auto to = weakTo.lock();
    if (from && from->isViewLoaded()) from->viewIfLoaded()->removeFromSuperview();
    if (onScreen) {
      if (from) from->endAppearanceTransition();
      if (to) to->endAppearanceTransition();
    }
    if (completion) completion(true);
  };
  if (duration > 0) dispatchAfter(duration, finish);
  else finish();
}

// The search starts at the parent, so a navigation controller does not report itself; the nearest
// one wins.
std::shared_ptr<UINavigationController> UIViewController::navigationController() const {
  for (UIViewController* p = parent_; p; p = p->parent_) {
    if (auto* nav = dynamic_cast<UINavigationController*>(p)) {
      return sharedSelf(nav);
    }
  }
  return nullptr;
}

std::shared_ptr<UITabBarController> UIViewController::tabBarController() const {
  for (UIViewController* p = parent_; p; p = p->parent_) {
    if (auto* tab = dynamic_cast<UITabBarController*>(p)) {
      return sharedSelf(tab);
    }
  }
  return nullptr;
}

// Appearance

std::vector<std::shared_ptr<UIViewController>> UIViewController::childViewControllersForAppearance() {
  std::vector<std::shared_ptr<UIViewController>> shown;
  if (!view_) return shown;
  for (const auto& child : children_) {
    if (child->isViewLoaded() && child->viewIfLoaded()->isDescendantOfView(view_.get())) shown.push_back(child);
  }
  return shown;
}

// Moves the state to Appearing or Disappearing and calls the matching "will" method. A repeated
// begin in the same direction is ignored, while a reversal halfway is accepted. The state changes
// before the callback, so a nested call sees the new direction.
void UIViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
  if (isAppearing) {
    if (appearState_ == AppearState::Appearing || appearState_ == AppearState::Appeared) return;
    view();
    appearState_ = AppearState::Appearing;
  } else {
    if (appearState_ == AppearState::Disappeared || appearState_ == AppearState::Disappearing) return;
    appearState_ = AppearState::Disappearing;
  }
  appearanceAnimated_ = animated;
  // A callback may drop the last outside reference to this controller.
  auto keep = sharedController();
  if (isAppearing) viewWillAppear(animated);
  else viewWillDisappear(animated);
  // Remembers who was told, so that the end reaches the same children even if the list changes
  // meanwhile. Gathered after the controller's own callback, it includes children whose views were
  // added there.
  forwardedAppearance_.clear();
  if (!shouldAutomaticallyForwardAppearanceMethods()) return;
  finishRunningTransition();
  for (const auto& child : childViewControllersForAppearance()) {
    forwardedAppearance_.push_back(child);
    child->beginAppearanceTransition(isAppearing, animated);
  }
}

void UIViewController::endAppearanceTransition() {
  auto keep = sharedController();
  if (appearState_ == AppearState::Appearing) {
    appearState_ = AppearState::Appeared;
    viewDidAppear(appearanceAnimated_);
  } else if (appearState_ == AppearState::Disappearing) {
    appearState_ = AppearState::Disappeared;
    viewDidDisappear(appearanceAnimated_);
  } else {
    return;
  }
  // Taken out before the loop, since a child's callback may begin another change here and fill the
  // list again.
  auto forwarded = std::move(forwardedAppearance_);
  forwardedAppearance_.clear();
  for (const auto& weak : forwarded) {
    if (auto child = weak.lock()) child->endAppearanceTransition();
  }
}

// Modal presentation

UIViewController* UIViewController::presentationRoot() {
  // Modal links hang on the outermost container, so a screen inside a navigation controller
  // presents through the top of its parent chain.
  UIViewController* root = this;
  while (root->parent_) root = root->parent_;
  return root;
}

std::shared_ptr<UIViewController> UIViewController::presentingViewController() const {
  for (const UIViewController* c = this; c; c = c->parent_) {
    if (c->presenting_) return c->presenting_->sharedController();
  }
  return nullptr;
}

void UIViewController::presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated,
                                             Completion completion) {
  if (!controller) return;
  UIViewController* presenter = presentationRoot();
  // A transition still running is completed first, so a dismissal on its way out does not make the
  // new presentation fail as "already presenting".
  presenter->finishPresentationTransition();
  if (presenter->presented_) {
    NSLog(QStringLiteral("Warning: Attempt to present %1 on %2 which is already presenting %3")
              .arg(controller->className(), presenter->className(), presenter->presented_->className()));
    return;
  }
  if (controller->presenting_ || controller->parent_ || controller.get() == presenter) {
    NSLog(QStringLiteral("Application tried to present modally an active controller %1").arg(controller->className()));
    return;
  }
  UIView* presenterView = presenter->viewIfLoaded();
  UIWindow* window = presenterView ? presenterView->window() : nullptr;
  if (!window) {
    NSLog(QStringLiteral("Warning: Attempt to present %1 on %2 whose view is not in the window hierarchy!")
              .arg(controller->className(), presenter->className()));
    return;
  }

  // Linked before the view loads, so that viewDidLoad() can already find its presenter.
  presenter->presented_ = controller;
  controller->presenting_ = presenter;
  controller->beingPresented_ = true;
  auto view = controller->view();
  view->setFrame(window->bounds());

  presenter->transition_ = std::make_unique<Presentation>();
  Presentation& transition = *presenter->transition_;
  transition.presenting = true;
  transition.moving = controller;
  transition.presenterChanges = coversPresenter(controller->modalPresentationStyle());
  transition.completion = std::move(completion);

  // The presenter is told first, then the newcomer, both before the new view joins the window.
  if (transition.presenterChanges) presenter->beginAppearanceTransition(false, animated);
  controller->beginAppearanceTransition(true, animated);
  window->addSubview(view);
  view->layoutIfNeeded();

  if (!animated) {
    // Finishing destroys the object that transition refers to, so nothing may use it afterwards.
    presenter->finishPresentationTransition();
    return;
  }
  animateModalView(*view, controller->modalTransitionStyle(), true);
  std::weak_ptr<UIViewController> weakPresenter = presenter->sharedController();
  transition.task = RunLoop::main().schedule(kModalTransitionDuration, TimerModes::Common, [weakPresenter] {
    if (auto p = weakPresenter.lock()) p->finishPresentationTransition();
  });
}

void UIViewController::dismissViewControllerAnimated(bool animated, Completion completion) {
  UIViewController* presenter = nullptr;
  // At each level a presented screen counts before the controller's own presentation. If A
  // presents B and B presents C, a first call on B removes C and a second removes B. A child
  // climbs to its container; with no presentation found, the call does nothing.
  for (UIViewController* c = this; c && !presenter; c = c->parent_) {
    if (c->presented_) presenter = c;
    else if (c->presenting_) presenter = c->presenting_;
  }
  if (!presenter) return;
  presenter->dismissPresented(animated, std::move(completion));
}

void UIViewController::dismissPresented(bool animated, Completion completion) {
  auto keep = sharedController();
  finishPresentationTransition();
  std::vector<std::shared_ptr<UIViewController>> chain;
  for (auto c = presented_; c; c = c->presented_) {
    // Has to come before the loop follows c->presented_, because finishing a dismissal clears that
    // link.
    c->finishPresentationTransition();
    chain.push_back(c);
  }
  if (chain.empty()) return;
  auto top = chain.back();
  auto first = chain.front();

  transition_ = std::make_unique<Presentation>();
  Presentation& transition = *transition_;
  transition.presenting = false;
  transition.moving = top;
  transition.chain = chain;
  transition.presenterChanges = coversPresenter(first->modalPresentationStyle());
  transition.completion = std::move(completion);

  top->beingDismissed_ = true;
  top->beginAppearanceTransition(false, animated);
  // Screens covered by a later one left the window; the lowest one still in it marks where this one returns.
  UIView* lowestShown = nullptr;
  // If A presents B and B presents C full screen, B's view is already out and A returns beneath C.
  // If C's style leaves B in the window, A returns beneath B.
  for (const auto& c : chain) {
    UIView* shown = c->viewIfLoaded();
    if (shown && shown->window()) {
      lowestShown = shown;
      break;
    }
  }
  if (transition.presenterChanges) {
    auto presenterView = view();
    if (lowestShown && !presenterView->superview()) {
      presenterView->setFrame(lowestShown->frame());
      lowestShown->window()->insertSubviewBelow(presenterView, lowestShown);
    }
    beginAppearanceTransition(true, animated);
  }

  if (!animated || !top->isViewLoaded()) {
    finishPresentationTransition();
    return;
  }
  animateModalView(*top->viewIfLoaded(), top->modalTransitionStyle(), false);
  transition.task = RunLoop::main().schedule(kModalTransitionDuration, TimerModes::Common, [weak = weakSelf(this)] {
    if (auto self = weak.lock()) self->finishPresentationTransition();
  });
}

void UIViewController::finishPresentationTransition() {
  if (!transition_) return;
  // Taken out first, so that callbacks below which arrive here again find no transition and may
  // start a new one. The timer is dropped because this may run before it fires.
  auto transition = std::move(transition_);
  transition_.reset();
  transition->task.reset();
  auto keep = sharedController();
  auto moving = transition->moving;
  if (transition->presenting) {
    // The presenter's view leaves the window while it is covered.
    if (transition->presenterChanges && view_) view_->removeFromSuperview();
    if (transition->presenterChanges) endAppearanceTransition();
    moving->endAppearanceTransition();
    moving->beingPresented_ = false;
  } else {
    std::shared_ptr<UIViewController> late;
    // From the top down; the chain holds its own references, so clearing the links destroys no
    // controller during the loop.
    for (auto it = transition->chain.rbegin(); it != transition->chain.rend(); ++it) {
      auto& c = *it;
      if (c->isViewLoaded()) {
        c->viewIfLoaded()->removeFromSuperview();
        // Animations leave the view where they ended; a later presentation starts from its own frame.
        c->viewIfLoaded()->setAlpha(1);
      }
      // The top screen presented nothing when its dismissal began: what it presents now came while it left.
      if (c == transition->chain.back() && c->presented_) {
        // The running presentation is kept by the leaving screen, and its timer would find nobody
        // once that screen is gone.
        c->finishPresentationTransition();
        late = c->presented_;
      }
      c->presenting_ = nullptr;
      c->presented_.reset();
    }
    // Cleared before the presenter's callbacks and the completion, which may then present
    // something new.
    presented_.reset();
    moving->endAppearanceTransition();
    moving->beingDismissed_ = false;
    if (transition->presenterChanges) endAppearanceTransition();
    if (late) takeOverPresentation(late);
  }
  // Last, when links, views and appearance states are settled.
  if (transition->completion) transition->completion();
}

// A screen leaving the window ends its editing, and the checks that ending runs may present an alert on it (a
// composition refused by a length limit); so may an answer that comes while it leaves. Dropped with the screen,
// that alert would stay in the window with nobody to answer its buttons or keys: it stays presented, by the screen
// that remains.
void UIViewController::takeOverPresentation(const std::shared_ptr<UIViewController>& controller) {
  // The controller's view is already in the window from its first presentation, so just the links
  // move. If its style covers this screen, this view leaves again with an unanimated
  // disappearance, as after a normal presentation.
  presented_ = controller;
  controller->presenting_ = this;
  if (!coversPresenter(controller->modalPresentationStyle()) || !view_ || !view_->superview()) return;
  beginAppearanceTransition(false, false);
  view_->removeFromSuperview();
  endAppearanceTransition();
}

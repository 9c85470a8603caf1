/*
 * Keeps the child controllers, the selected index and the tab bar in step. Changes of selection
 * end in showSelected, which swaps the child views inside paired appearance calls and leaves the
 * frames to layoutTabs. A tap comes back from the bar as didSelectItem, passes the delegate's veto
 * and then takes the same route as a selection made in code. Children may be set before the view
 * is loaded; loadView then inserts the selected one.
 */
#include "UITabBarController.h"

#include "Foundation/WeakSelf.h"

#include "ContainerView.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UITabBarItem.h"

#include <algorithm>

std::shared_ptr<UITabBar> UITabBarController::tabBar() {
  if (!tabBar_) {
    const CGRect screen = UIScreen::mainScreen().bounds();
    tabBar_ =
        std::make_shared<UITabBar>(CGRect(0, screen.height() - UITabBar::kHeight, screen.width(), UITabBar::kHeight));
    // Without this link the bar would highlight a tapped item itself and the shown screen would
    // stay the same.
    tabBar_->setDelegate(sharedSelf(this));
  }
  return tabBar_;
}

std::shared_ptr<UIViewController> UITabBarController::selectedViewController() const {
  if (selectedIndex_ < 0 || selectedIndex_ >= qint64(controllers_.size())) return nullptr;
  return controllers_[size_t(selectedIndex_)];
}

void UITabBarController::setViewControllers(const std::vector<std::shared_ptr<UIViewController>>& controllers, bool) {
  // Read before the list changes, because the index means nothing in the new list.
  auto old = selectedViewController();
  for (const auto& c : controllers_) {
    if (std::find(controllers.begin(), controllers.end(), c) == controllers.end()) {
      c->willMoveToParentViewController(nullptr);
      if (c->isViewLoaded() && c->viewIfLoaded()->superview() == viewIfLoaded()) {
        // Of the departing children only the selected one was on screen, so it alone gets
        // disappearance calls.
        if (c == old && hasAppeared()) {
          c->beginAppearanceTransition(false, false);
          c->endAppearanceTransition();
        }
        c->viewIfLoaded()->removeFromSuperview();
      }
      c->removeFromParentViewController();
    }
  }
  controllers_.clear();
  std::vector<std::shared_ptr<UITabBarItem>> items;
  for (const auto& c : controllers) {
    // Nulls and repeats are dropped and the first occurrence counts: A, null, B, A becomes A, B.
    if (!c || std::find(controllers_.begin(), controllers_.end(), c) != controllers_.end()) continue;
    // A child that stays is not adopted again and gets no second round of move calls.
    if (c->parentViewController().get() != this) {
      c->willMoveToParentViewController(this);
      adoptChild(c);
      c->didMoveToParentViewController(this);
    }
    controllers_.push_back(c);
    items.push_back(c->tabBarItem());
  }
  tabBar()->setItems(items);
  // The selection stays on the same screen when it is still there, else it goes to the first.
  auto it = std::find(controllers_.begin(), controllers_.end(), old);
  // With no earlier selection old is null, which is not in the list, so the first screen is
  // chosen.
  if (it != controllers_.end()) {
    selectedIndex_ = it - controllers_.begin();
    showSelected(old);
  } else {
    selectedIndex_ = controllers_.empty() ? -1 : 0;
    // The old screen's view and appearance calls were dealt with above, so null is passed here.
    showSelected(nullptr);
  }
}

void UITabBarController::setSelectedIndex(qint64 index) {
  if (index < 0 || index >= qint64(controllers_.size()) || index == selectedIndex_) return;
  auto old = selectedViewController();
  selectedIndex_ = index;
  showSelected(old);
}

void UITabBarController::setSelectedViewController(const std::shared_ptr<UIViewController>& controller) {
  auto it = std::find(controllers_.begin(), controllers_.end(), controller);
  if (it != controllers_.end()) setSelectedIndex(it - controllers_.begin());
}

void UITabBarController::showSelected(const std::shared_ptr<UIViewController>& old) {
  auto selected = selectedViewController();
  if (tabBar_) tabBar_->setSelectedItem(selected ? selected->tabBarItem() : nullptr);
  auto* view = viewIfLoaded();
  // With the same screen still selected there is nothing to swap, but its place in the list or the
  // bar's visibility may have changed, so the layout runs again.
  if (!view || selected == old) {
    if (view) layoutTabs();
    return;
  }
  // Appearance callbacks run outside code that may release this controller.
  auto keep = sharedController();
  const bool onScreen = hasAppeared();
  const bool coming = isComingOnScreen();
  if (selected) {
    auto newView = selected->view();
    // The new view goes in below the bar before the old one is taken out, so there is no moment
    // without a screen.
    view->insertSubviewBelow(newView, tabBar_.get());
  }
  if (onScreen || coming) {
    if (old) old->beginAppearanceTransition(false, false);
    if (selected) selected->beginAppearanceTransition(true, false);
  }
  if (old && old->isViewLoaded() && old->viewIfLoaded()->superview() == view)
    old->viewIfLoaded()->removeFromSuperview();
  layoutTabs();
  if (onScreen || coming) {
    if (old) old->endAppearanceTransition();
    if (selected) {
      // While this controller is itself still coming on screen, the child's appearance is handed
      // to forwardAppearanceTo and not ended here.
      if (onScreen) selected->endAppearanceTransition();
      else forwardAppearanceTo(selected);
    }
  }
}

bool UITabBarController::isTabBarHidden() const {
  auto nav = std::dynamic_pointer_cast<UINavigationController>(selectedViewController());
  return nav && nav->hidesBottomBar();
}

bool UITabBarController::tabBarOverlapsContent() const {
  return tabBar_ && !isTabBarHidden() && tabBar_->isTranslucent();
}

void UITabBarController::updateTabBarVisibility() {
  if (!viewIfLoaded()) return;
  layoutTabs();
}

void UITabBarController::loadView() {
  // The controller owns the view and the view owns this callback, so a strong capture would keep
  // both alive.
  const auto weak = weakSelf(this);
  auto view = std::make_shared<ContainerView>(UIScreen::mainScreen().bounds(), [weak] {
    if (auto tab = weak.lock()) tab->layoutTabs();
  });
  setView(view);
  // tabBar() creates the bar if needed. It must run before the lines below, which use tabBar_
  // directly.
  view->addSubview(tabBar());
  if (auto selected = selectedViewController()) view->insertSubviewBelow(selected->view(), tabBar_.get());
  layoutTabs();
}

void UITabBarController::layoutTabs() {
  auto* view = viewIfLoaded();
  if (!view) return;
  const CGRect bounds = view->bounds();
  const bool hidden = isTabBarHidden();
  tabBar_->setFrame(CGRect(0, bounds.height() - UITabBar::kHeight, bounds.width(), UITabBar::kHeight));
  tabBar_->setHidden(hidden);
  if (auto selected = selectedViewController(); selected && selected->isViewLoaded()) {
    // In a view 568 high an opaque visible bar leaves the child 519 points; a hidden or
    // translucent one leaves all 568.
    const CGFloat taken = (!hidden && !tabBar_->isTranslucent()) ? UITabBar::kHeight : 0;
    auto* childView = selected->viewIfLoaded();
    childView->setFrame(CGRect(0, 0, bounds.width(), bounds.height() - taken));
    childView->setNeedsLayout();
    childView->layoutIfNeeded();
  }
  view->bringSubviewToFront(tabBar_.get());
}

void UITabBarController::didSelectItem(UITabBar&, UITabBarItem& item) {
  auto it = std::find_if(controllers_.begin(), controllers_.end(),
                         [&item](const auto& c) { return c->tabBarItem().get() == &item; });
  if (it == controllers_.end()) return;
  auto controller = *it;
  auto keep = sharedController();
  auto delegate = delegate_.lock();
  // After a refusal the bar needs no undoing: it leaves its highlight alone when it has a
  // delegate.
  if (delegate && !delegate->shouldSelectViewController(*this, *controller)) return;
  if (controller == selectedViewController()) {
    // A tap on the current tab takes its stack back to the root.
    if (auto nav = std::dynamic_pointer_cast<UINavigationController>(controller))
      nav->popToRootViewControllerAnimated(true);
  } else {
    setSelectedIndex(it - controllers_.begin());
  }
  // Also sent when the tapped tab was already the current one.
  if (delegate) delegate->didSelectViewController(*this, *controller);
}

std::vector<std::shared_ptr<UIViewController>> UITabBarController::childViewControllersForAppearance() {
  if (auto selected = selectedViewController()) return {selected};
  return {};
}

/*
 * Shows windows and carries each touch event from the window to recognizers and views. Visible
 * windows, the key window and held touches live in process-wide lists shared by all windows.
 * sendEvent gives a new touch its view and recognizers by hit test, then takes the event phase by
 * phase: recognizers first, then held touches they let go, then the views. deliverToViews holds
 * back a touchesBegan that a recognizer delays, and flushDelayedTouches hands it over later.
 */
#include "UIWindow.h"

#include "Foundation/RunLoop.h"
#include "Foundation/WeakSelf.h"
#include "UIEvent.h"
#include "UIGestureRecognizer.h"
#include "UIScreen.h"
#include "UITouch.h"
#include "UIViewController.h"

#include <algorithm>

namespace {

// Owns the windows: one shown with makeKeyAndVisible stays alive until resetAll, even if nobody
// else holds it.
std::vector<std::shared_ptr<UIWindow>>& visibleWindows() {
  static std::vector<std::shared_ptr<UIWindow>> list;
  return list;
}

// Weak, so being key keeps no window alive; once the window is gone, keyWindow() returns null.
std::weak_ptr<UIWindow>& keyWindowSlot() {
  static std::weak_ptr<UIWindow> slot;
  return slot;
}

// Touches whose touchesBegan waits for a recognizer that delays it.
std::vector<std::weak_ptr<UITouch>>& delayedTouches() {
  static std::vector<std::weak_ptr<UITouch>> list;
  return list;
}

// Above zero while recognizers take a phase of an event; held touches they let go wait for the last of them.
int recognizersTakingPhase = 0;

// Groups touches by the view they belong to, keeping the order of first appearance.
std::vector<std::pair<std::shared_ptr<UIView>, UITouchList>> groupByView(const UITouchList& touches) {
  // Touches on views A, B, A give the groups A with two touches and B with one. The groups hold
  // their views, so a view removed by one handler still exists when its own turn comes.
  std::vector<std::pair<std::shared_ptr<UIView>, UITouchList>> groups;
  for (const auto& touch : touches) {
    auto view = touch->sharedView();
    if (!view) continue;
    auto it = std::find_if(groups.begin(), groups.end(), [&view](const auto& g) { return g.first == view; });
    if (it == groups.end()) groups.push_back({view, {touch}});
    else it->second.push_back(touch);
  }
  return groups;
}

}  // namespace

UIWindow::UIWindow(const CGRect& frame) : UIView(frame) {}

UIWindow::UIWindow() : UIView(UIScreen::mainScreen().bounds()) {}

UIWindow::~UIWindow() = default;

std::shared_ptr<UIWindow> UIWindow::keyWindow() { return keyWindowSlot().lock(); }

std::vector<std::shared_ptr<UIWindow>> UIWindow::windows() {
  // Sorts a copy, so the shared list keeps the order of showing. The stable sort keeps that order
  // among equal levels: windows shown with levels 0, 2000, 0 come back as first, third, second.
  auto list = visibleWindows();
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a->windowLevel_ < b->windowLevel_; });
  return list;
}

void UIWindow::resetAll() {
  // Resigns before the list lets go of the windows, which may destroy the responder.
  if (auto* responder = currentFirstResponder()) responder->resignFirstResponder();
  visibleWindows().clear();
  keyWindowSlot().reset();
  delayedTouches().clear();
  recognizersTakingPhase = 0;
  UIGestureRecognizer::resetAll();
}

void UIWindow::makeKeyAndVisible() {
  auto self = sharedSelf(this);
  auto& list = visibleWindows();
  if (std::find(list.begin(), list.end(), self) == list.end()) list.push_back(self);
  setHidden(false);
  makeKeyWindow();
  if (rootViewController_) {
    rootViewController_->beginAppearanceTransition(true, false);
    // Layout runs between the two halves of the transition, so the controller's view has its final
    // frames when the appearance ends.
    layoutIfNeeded();
    rootViewController_->endAppearanceTransition();
  }
}

void UIWindow::makeKeyWindow() {
  keyWindowSlot() = sharedSelf(this);
  markDisplayDirty();
}

bool UIWindow::isKeyWindow() const { return keyWindowSlot().lock().get() == this; }

void UIWindow::setRootViewController(const std::shared_ptr<UIViewController>& controller) {
  if (rootViewController_ == controller) return;
  // shared_from_this needs a window already owned by a shared_ptr, so a controller cannot be
  // installed from a constructor.
  const bool visible =
      std::find(visibleWindows().begin(), visibleWindows().end(), shared_from_this()) != visibleWindows().end() &&
      !isHidden();
  // Keeps the old controller alive until the new one is in place. Its view is touched only if
  // already loaded, so that none is built just to be removed.
  auto old = rootViewController_;
  if (old && old->isViewLoaded()) {
    if (visible) old->beginAppearanceTransition(false, false);
    old->viewIfLoaded()->removeFromSuperview();
    if (visible) old->endAppearanceTransition();
  }
  rootViewController_ = controller;
  if (!controller) return;
  auto view = controller->view();
  view->setFrame(bounds());
  if (visible) controller->beginAppearanceTransition(true, false);
  addSubview(view);
  if (visible) {
    layoutIfNeeded();
    controller->endAppearanceTransition();
  }
}

UIResponder*& UIWindow::applicationResponder() {
  // A plain pointer that owns nothing: whoever sets it through the returned reference must reset
  // it before the responder goes, since nextResponder hands it out.
  static UIResponder* responder = nullptr;
  return responder;
}

void UIWindow::scheduleLayoutPass() {
  if (layoutScheduled_) return;
  layoutScheduled_ = true;
  const auto weak = weakSelf(this);
  RunLoop::main().post([weak] {
    auto window = weak.lock();
    if (!window) return;
    // Cleared before the layout, so a request made during the pass schedules another one instead
    // of being dropped.
    window->layoutScheduled_ = false;
    window->layoutIfNeeded();
  });
}

// Touch dispatch

void UIWindow::sendEvent(UIEvent& event) {
  auto self = sharedSelf(this);
  UIGestureRecognizer::beginDispatch();
  layoutIfNeeded();

  for (const auto& touch : event.allTouches()) {
    // The view is chosen once, at the start: a finger that slides off it still belongs to it. A
    // touch that hits nothing gets no view and is passed over in every phase below.
    if (touch->phase() != UITouchPhase::Began || touch->view()) continue;
    touch->setWindow(self);
    UIView* hit = hitTest(touch->locationInWindow(), &event);
    if (!hit) continue;
    touch->setView(hit->sharedView());
    std::vector<std::weak_ptr<UIGestureRecognizer>> recognizers;
    // Collects recognizers from the hit view up through its superviews, so the innermost come
    // first and take each phase first.
    for (UIView* v = hit; v; v = v->superview()) {
      for (const auto& recognizer : v->gestureRecognizers()) {
        if (!recognizer->isEnabled()) continue;
        auto d = recognizer->delegate();
        if (d && !d->gestureRecognizerShouldReceiveTouch(*recognizer, *touch)) continue;
        recognizer->beginTracking(touch);
        recognizers.push_back(recognizer);
      }
    }
    touch->setGestureRecognizers(std::move(recognizers));
  }

  // An event may mix phases: with one finger landing and another lifting, the landing is handled
  // completely before the lift. Stationary touches are not dispatched.
  for (UITouchPhase phase : {UITouchPhase::Began, UITouchPhase::Moved, UITouchPhase::Ended, UITouchPhase::Cancelled}) {
    UITouchList touches;
    for (const auto& touch : event.allTouches()) {
      if (touch->phase() == phase && touch->view()) touches.push_back(touch);
    }
    if (touches.empty()) continue;
    // Recognizers see the touches first.
    std::vector<std::shared_ptr<UIGestureRecognizer>> recognizers;
    for (const auto& touch : touches) {
      for (auto& recognizer : touch->gestureRecognizers()) {
        // A recognizer that follows two touches is called once with both, not once for each.
        if (std::find(recognizers.begin(), recognizers.end(), recognizer) == recognizers.end())
          recognizers.push_back(recognizer);
      }
    }
    ++recognizersTakingPhase;
    for (auto& recognizer : recognizers) {
      UITouchList own;
      for (const auto& touch : touches) {
        if (recognizer->isTracking(touch.get())) own.push_back(touch);
      }
      recognizer->deliver(phase, own, &event);
    }
    --recognizersTakingPhase;
    // A touch let go during the phase reaches its view after every recognizer took the phase, as one let go by the
    // delay running out does: a quick tap meets a screen's recognizers in the same order as a slow one.
    flushDelayedTouches();
    deliverToViews(phase, touches, &event);
  }
  UIGestureRecognizer::endDispatch();
}

void UIWindow::deliverToViews(UITouchPhase phase, const UITouchList& touches, UIEvent* event) {
  UITouchList deliver;
  for (const auto& touch : touches) {
    if (touch->isCancelledForView()) continue;
    if (phase == UITouchPhase::Began) {
      if (UIGestureRecognizer::delaysBegan(*touch)) {
        delayedTouches().push_back(touch);
        continue;
      }
      touch->setDeliveredToView(true);
    } else if (!touch->isDeliveredToView()) {
      // The view has not seen this touch begin, so it hears of no moves or end here;
      // flushDelayedTouches supplies the end if the finger has lifted by then.
      continue;
    }
    deliver.push_back(touch);
  }
  for (auto& [view, group] : groupByView(deliver)) {
    switch (phase) {
      case UITouchPhase::Began: view->touchesBegan(group, event); break;
      case UITouchPhase::Moved:
      case UITouchPhase::Stationary: view->touchesMoved(group, event); break;
      case UITouchPhase::Ended: view->touchesEnded(group, event); break;
      case UITouchPhase::Cancelled: view->touchesCancelled(group, event); break;
    }
  }
}

// Traced for a quick tap: deliverToViews holds the touch on began. In the ended phase the
// recognizers let it go, and this method sends the view touchesBegan and touchesEnded in a row;
// deliverToViews then skips the touch as cancelled for its view.
void UIWindow::flushDelayedTouches() {
  if (recognizersTakingPhase > 0) return;
  auto& list = delayedTouches();
  UITouchList ready;
  for (auto it = list.begin(); it != list.end();) {
    auto touch = it->lock();
    if (!touch || touch->isCancelledForView()) {
      it = list.erase(it);
      continue;
    }
    if (UIGestureRecognizer::delaysBegan(*touch)) {
      ++it;
      continue;
    }
    // Ready touches leave the shared list before any view is called, so a handler that leads back
    // here cannot deliver them twice.
    ready.push_back(touch);
    it = list.erase(it);
  }
  for (auto& [view, group] : groupByView(ready)) {
    for (auto& touch : group) touch->setDeliveredToView(true);
    // The original event is over or not at hand, so views get a null event here and must not rely
    // on one.
    view->touchesBegan(group, nullptr);
    UITouchList ended;
    for (auto& touch : group) {
      if (touch->phase() == UITouchPhase::Ended) ended.push_back(touch);
    }
    if (ended.empty()) continue;
    view->touchesEnded(ended, nullptr);
    // The view has the whole sequence now; the end must not reach it twice.
    for (auto& touch : ended) touch->setCancelledForView(true);
  }
}

/*
 * Runs the state machine of gesture recognizers and settles which of several competing ones may
 * act. Touches enter through beginTracking() and deliver(); a state asked for with setState() is
 * checked against the delegate, the touched views and running rivals, then transition() commits
 * it, fails rivals, cancels the views' touches and runs the actions. Recognizers with touches sit
 * in one shared arena, held weakly, where rivals and dependents find each other. Between
 * beginDispatch() and endDispatch() the reset after a finish is put off until the outermost
 * dispatch ends.
 */
#include "UIGestureRecognizer.h"

#include "Foundation/WeakSelf.h"

#include "UITouch.h"
#include "UIView.h"
#include "UIWindow.h"

#include <algorithm>
#include <map>

namespace {

// Recognizers that saw touches in the current gestures; they are the ones that compete.
std::vector<std::weak_ptr<UIGestureRecognizer>>& arena() {
  static std::vector<std::weak_ptr<UIGestureRecognizer>> list;
  return list;
}

// Strong copies keep the members alive and the list stable while callers run code that may release
// recognizers or change the arena.
std::vector<std::shared_ptr<UIGestureRecognizer>> arenaMembers() {
  std::vector<std::shared_ptr<UIGestureRecognizer>> members;
  for (const auto& weak : arena()) {
    if (auto recognizer = weak.lock()) members.push_back(recognizer);
  }
  return members;
}

// Above zero, transition() leaves the reset of finished recognizers to endDispatch().
int dispatchDepth = 0;

bool isRecognizing(UIGestureRecognizerState state) {
  return state == UIGestureRecognizerState::Began || state == UIGestureRecognizerState::Changed;
}

bool isFinished(UIGestureRecognizerState state) {
  return state == UIGestureRecognizerState::Ended || state == UIGestureRecognizerState::Cancelled ||
         state == UIGestureRecognizerState::Failed;
}

}  // namespace

UIGestureRecognizer::UIGestureRecognizer(Action action) {
  if (action) targets_.push_back(std::move(action));
}

UIGestureRecognizer::~UIGestureRecognizer() = default;

void UIGestureRecognizer::addTarget(Action action) {
  if (action) targets_.push_back(std::move(action));
}

void UIGestureRecognizer::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (enabled) return;
  // A gesture under way reports Cancelled to its actions. An undecided one fails without running
  // them, which releases recognizers waiting for its failure. Both need the touches, so the reset
  // comes last.
  if (isRecognizing(state_)) transition(UIGestureRecognizerState::Cancelled);
  else if (state_ == UIGestureRecognizerState::Possible && !touches_.empty())
    transition(UIGestureRecognizerState::Failed);
  resetInternal();
}

void UIGestureRecognizer::setView(UIView* view) {
  // Touches tracked for the old view are dropped without running any action.
  if (view_ != view && !touches_.empty()) resetInternal();
  view_ = view;
}

void UIGestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<UIGestureRecognizer>& other) {
  // A recognizer that required itself would wait forever, being still Possible while it asks.
  if (other && other.get() != this) requiredToFail_.push_back(other);
}

// Location

CGPoint UIGestureRecognizer::locationInView(const UIView* view) const {
  CGPoint sum;
  int count = 0;
  for (const auto& touch : touches_) {
    if (touch->phase() == UITouchPhase::Cancelled) continue;
    sum += touch->locationInWindow();
    ++count;
  }
  const CGPoint inWindow = count ? sum / count : lastLocation_;
  return view ? view->convertPointFromView(inWindow, nullptr) : inWindow;
}

CGPoint UIGestureRecognizer::locationOfTouch(size_t touchIndex, const UIView* view) const {
  if (touchIndex >= touches_.size()) return locationInView(view);
  return touches_[touchIndex]->locationInView(view);
}

// Counts only fingers still down; lifted touches stay in touches_ until the reset.
size_t UIGestureRecognizer::numberOfTouches() const {
  return size_t(std::count_if(touches_.begin(), touches_.end(), [](const auto& touch) {
    return touch->phase() != UITouchPhase::Ended && touch->phase() != UITouchPhase::Cancelled;
  }));
}

// Tracking and delivery

void UIGestureRecognizer::beginTracking(const std::shared_ptr<UITouch>& touch) {
  if (isTracking(touch.get())) return;
  touches_.push_back(touch);
  const auto self = weakSelf(this);
  auto& list = arena();
  // A second finger adds a touch but no second arena entry, so loops over the arena meet each
  // recognizer once.
  const bool known = std::any_of(list.begin(), list.end(), [this](const auto& w) { return w.lock().get() == this; });
  if (!known) list.push_back(self);
}

bool UIGestureRecognizer::isTracking(const UITouch* touch) const {
  return std::any_of(touches_.begin(), touches_.end(), [touch](const auto& t) { return t.get() == touch; });
}

// A finished recognizer gets no more touches until it is reset to Possible.
bool UIGestureRecognizer::isActive() const {
  return enabled_ && view_ && (state_ == UIGestureRecognizerState::Possible || isRecognizing(state_));
}

// Unlinks both sides. Once no touch is left, endDispatch() resets the recognizer and drops it from
// the arena.
void UIGestureRecognizer::ignoreTouch(const std::shared_ptr<UITouch>& touch) {
  std::erase(touches_, touch);
  touch->removeGestureRecognizer(this);
}

void UIGestureRecognizer::deliver(UITouchPhase phase, const UITouchList& touches, UIEvent* event) {
  if (!isActive() || touches.empty()) return;
  // A handler may release the last owner, so this reference holds the recognizer until the call
  // returns. The recognizer must be owned by a shared_ptr.
  auto keep = shared_from_this();
  lastLocation_ = touches.back()->locationInWindow();
  switch (phase) {
    case UITouchPhase::Began: touchesBegan(touches, event); break;
    case UITouchPhase::Moved:
    case UITouchPhase::Stationary: touchesMoved(touches, event); break;
    case UITouchPhase::Ended: touchesEnded(touches, event); break;
    case UITouchPhase::Cancelled: touchesCancelled(touches, event); break;
  }
}

// One undecided recognizer that asks for the delay is enough; beginning or failing ends its hold.
bool UIGestureRecognizer::delaysBegan(const UITouch& touch) {
  for (const auto& recognizer : touch.gestureRecognizers()) {
    if (recognizer->delaysTouchesBegan_ && recognizer->isActive() &&
        recognizer->state_ == UIGestureRecognizerState::Possible)
      return true;
  }
  return false;
}

void UIGestureRecognizer::beginDispatch() { ++dispatchDepth; }

void UIGestureRecognizer::endDispatch() {
  if (--dispatchDepth > 0) return;
  for (auto& recognizer : arenaMembers()) {
    // One that is still Possible with lifted touches is kept, as its pending state may be waiting
    // for another recognizer to fail.
    if (recognizer->allTouchesUp() && (isFinished(recognizer->state_) || recognizer->touches_.empty()))
      recognizer->resetInternal();
  }
  std::erase_if(arena(), [](const auto& weak) {
    auto recognizer = weak.lock();
    return !recognizer || recognizer->touches_.empty();
  });
}

void UIGestureRecognizer::resetAll() {
  for (auto& recognizer : arenaMembers()) recognizer->resetInternal();
  arena().clear();
  dispatchDepth = 0;
}

bool UIGestureRecognizer::allTouchesUp() const {
  // An empty list counts as all up.
  return std::all_of(touches_.begin(), touches_.end(), [](const auto& touch) {
    return touch->phase() == UITouchPhase::Ended || touch->phase() == UITouchPhase::Cancelled;
  });
}

void UIGestureRecognizer::resetInternal() {
  for (auto& touch : touches_) touch->removeGestureRecognizer(this);
  touches_.clear();
  pendingState_.reset();
  const bool wasPossible = state_ == UIGestureRecognizerState::Possible;
  state_ = UIGestureRecognizerState::Possible;
  // The subclass hook runs once the touches are gone and the state is Possible again.
  reset();
  if (!wasPossible) UIWindow::flushDelayedTouches();
}

// State machine

void UIGestureRecognizer::setState(UIGestureRecognizerState state) {
  auto keep = shared_from_this();
  // Only the step from Possible to Began or Recognized has to pass the checks; other changes go
  // straight to transition().
  const bool starting = state_ == UIGestureRecognizerState::Possible &&
                        (state == UIGestureRecognizerState::Began || state == UIGestureRecognizerState::Recognized);
  if (starting) {
    auto d = delegate();
    // The first refusal fails the recognizer, and no action runs.
    if ((d && !d->gestureRecognizerShouldBegin(*this)) || !touchedViewsLetBegin() || preventedByOther()) {
      transition(UIGestureRecognizerState::Failed);
      return;
    }
    if (waitsForRequiredFailure()) {
      // The state stays Possible while the wanted one is parked; requiredRecognizerFinished()
      // later hands it back to setState(), which asks all the checks again.
      pendingState_ = state;
      return;
    }
  }
  if (state == UIGestureRecognizerState::Failed || state == UIGestureRecognizerState::Cancelled) pendingState_.reset();
  transition(state);
}

void UIGestureRecognizer::transition(UIGestureRecognizerState state) {
  const UIGestureRecognizerState old = state_;
  state_ = state;
  const bool started = old == UIGestureRecognizerState::Possible &&
                       (state == UIGestureRecognizerState::Began || state == UIGestureRecognizerState::Recognized);
  if (started) {
    // Rivals fail and views lose their touches before the actions run, so the actions find the
    // contest settled.
    failRivals();
    if (cancelsTouchesInView_) takeTouchesFromViews();
  }
  // Failure is silent, but a cancellation does reach the actions.
  if (state != UIGestureRecognizerState::Failed) performActions();
  // A failure may release recognizers that wait for this one; a start makes them fail.
  if (state == UIGestureRecognizerState::Failed || started) {
    for (auto& other : arenaMembers()) {
      if (other.get() != this) other->requiredRecognizerFinished(*this);
    }
  }
  if (state == UIGestureRecognizerState::Failed) UIWindow::flushDelayedTouches();
  // Outside a dispatch no endDispatch() follows to do the reset, so it happens here, after the
  // actions.
  if (isFinished(state) && dispatchDepth == 0 && allTouchesUp()) resetInternal();
}

// Asks each view from the touched one up to the recognizer's own, so a control inside a row can
// refuse the row's tap.
bool UIGestureRecognizer::touchedViewsLetBegin() {
  for (const auto& touch : touches_) {
    for (UIView* view = touch->view(); view; view = view->superview()) {
      if (!view->gestureRecognizerShouldBegin(*this)) return false;
      if (view == view_) break;
    }
  }
  return true;
}

bool UIGestureRecognizer::waitsForRequiredFailure() const {
  for (const auto& weak : requiredToFail_) {
    auto required = weak.lock();
    // A required recognizer without touches takes no part in this gesture and may never fail, so
    // it does not block.
    if (required && required->view_ && !required->touches_.empty() &&
        required->state_ == UIGestureRecognizerState::Possible)
      return true;
  }
  return false;
}

void UIGestureRecognizer::requiredRecognizerFinished(const UIGestureRecognizer& required) {
  const bool dependent = std::any_of(requiredToFail_.begin(), requiredToFail_.end(),
                                     [&required](const auto& w) { return w.lock().get() == &required; });
  if (!dependent || state_ != UIGestureRecognizerState::Possible) return;
  if (required.state_ != UIGestureRecognizerState::Failed) {
    transition(UIGestureRecognizerState::Failed);
    return;
  }
  // With two required recognizers, the first failure changes nothing; the start goes ahead after
  // the second.
  if (pendingState_ && !waitsForRequiredFailure()) {
    const auto state = *pendingState_;
    // Cleared first, because setState() may park a state again.
    pendingState_.reset();
    setState(state);
  }
}

bool UIGestureRecognizer::sharesTouchWith(const UIGestureRecognizer& other) const {
  return std::any_of(touches_.begin(), touches_.end(), [&other](const auto& t) { return other.isTracking(t.get()); });
}

bool UIGestureRecognizer::canRecognizeWith(UIGestureRecognizer& other) {
  // A single veto from these hooks, in either direction, lets both run; otherwise one delegate's
  // consent is enough.
  if (!canBePreventedByGestureRecognizer(other) || !other.canPreventGestureRecognizer(*this) ||
      !other.canBePreventedByGestureRecognizer(*this) || !canPreventGestureRecognizer(other))
    return true;
  auto mine = delegate();
  auto theirs = other.delegate();
  return (mine && mine->gestureRecognizerShouldRecognizeSimultaneously(*this, other)) ||
         (theirs && theirs->gestureRecognizerShouldRecognizeSimultaneously(other, *this));
}

bool UIGestureRecognizer::preventedByOther() const {
  for (auto& other : arenaMembers()) {
    // Only a rival already in Began or Changed on a shared touch can block the start.
    if (other.get() == this || !isRecognizing(other->state_) || !sharesTouchWith(*other)) continue;
    if (!const_cast<UIGestureRecognizer*>(this)->canRecognizeWith(*other)) return true;
  }
  return false;
}

void UIGestureRecognizer::failRivals() {
  for (auto& other : arenaMembers()) {
    if (other.get() == this || other->state_ != UIGestureRecognizerState::Possible || !sharesTouchWith(*other))
      continue;
    // Goes through transition(), so recognizers that wait for the rival's failure hear of it too.
    if (!canRecognizeWith(*other)) other->transition(UIGestureRecognizerState::Failed);
  }
}

void UIGestureRecognizer::takeTouchesFromViews() {
  // Touches are grouped so that each view gets one cancel call with all of its touches.
  std::vector<std::pair<UIView*, UITouchList>> byView;
  for (auto& touch : touches_) {
    if (touch->isCancelledForView()) continue;
    // Marked even when the view has not received the touch yet; such a view gets no cancel call
    // for it.
    touch->setCancelledForView(true);
    if (!touch->isDeliveredToView() || !touch->view()) continue;
    auto it = std::find_if(byView.begin(), byView.end(), [&touch](const auto& p) { return p.first == touch->view(); });
    if (it == byView.end()) byView.push_back({touch->view(), {touch}});
    else it->second.push_back(touch);
  }
  for (auto& [view, touches] : byView) {
    auto keep = view->sharedView();
    view->touchesCancelled(touches, nullptr);
  }
}

void UIGestureRecognizer::performActions() {
  // Runs on a copy, since an action may add a target and so move the vector's storage.
  auto targets = targets_;
  for (auto& action : targets) action(*this);
}

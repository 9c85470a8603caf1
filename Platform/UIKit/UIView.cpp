/*
 * Keeps the view tree and its geometry, and passes changes on to layout, painting and animation.
 * Setters of animatable properties hold an AnimationGuard, which gives the shared hook the old
 * state after the change and then marks the display. Views enter and leave a parent through
 * attachSubview and detachFromSuperview, with the will hooks called before the links change and
 * the did hooks after. Layout requests and display marks go further only when the topmost ancestor
 * is a window. The display generation, its observers and the animation hook are shared by all
 * views.
 */
#include "UIView.h"

#include "UIImage.h"

#include "Foundation/DebugCheck.h"
#include "Foundation/RunLoop.h"
#include "UIGestureRecognizer.h"
#include "UIViewController.h"
#include "UIWindow.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <utility>

namespace {
quint64 generation = 1;
// Below this a view neither takes touches nor counts as seen.
constexpr double kTransparentAlpha = 0.01;

// Observers of the next visible change, each told once.
struct DisplayChangeObservers {
  // Keyed by a rising id, so observers run in the order they registered and each can be withdrawn
  // by its id.
  std::map<quint64, std::function<void()>> waiting;
  quint64 lastId = 0;
};

DisplayChangeObservers& displayChangeObservers() {
  static DisplayChangeObservers observers;
  return observers;
}

std::function<void(UIView&, const UIViewAnimatableState&)>& hook() {
  static std::function<void(UIView&, const UIViewAnimatableState&)> animationHook;
  return animationHook;
}
// The bounds size a frame of `size` stands for under a quarter turn either way without scaling (a list turned
// sideways, its cells turned back); nothing for any other transform, whose frame leaves the bounds as they are.
std::optional<CGSize> sizeUnderQuarterTurn(const CGAffineTransform& transform, const CGSize& size) {
  // The cosine of a quarter turn comes out near 6e-17 rather than 0, so exact comparison would
  // miss it.
  const auto isZero = [](double value) { return std::abs(value) < 1e-9; };
  const auto isUnit = [](double value) { return std::abs(std::abs(value) - 1) < 1e-9; };
  if (isZero(transform.m11()) && isZero(transform.m22()) && isUnit(transform.m12()) && isUnit(transform.m21()))
    return size.transposed();
  return std::nullopt;
}

}  // namespace

// Reports a change of animatable state to the animation hook once the change is made.
class UIView::AnimationGuard {
public:
  // The old state is copied only when a hook is set; the display is marked either way.
  explicit AnimationGuard(UIView& view) : view_(view) {
    if (hook()) before_ = view.animatableState();
  }
  ~AnimationGuard() {
    if (before_ && hook()) hook()(view_, *before_);
    view_.displayDidChange();
  }

private:
  UIView& view_;
  std::optional<UIViewAnimatableState> before_;
};

UIView::UIView(const CGRect& frame) : bounds_(0, 0, frame.width(), frame.height()), center_(frame.center()) {}

// Subviews and recognizers may be shared with other owners and outlive this view, so their plain
// pointers back to it are cleared.
UIView::~UIView() {
  for (auto& subview : subviews_) subview->superview_ = nullptr;
  for (auto& recognizer : recognizers_) recognizer->setView(nullptr);
}

// Geometry

CGRect UIView::frame() const { return layer_.frameInSuperlayer(bounds_, center_, transform_); }

// One guard covers centre and bounds, so the hook sees a single change. The bounds origin is kept,
// which preserves a scrolled position. Under a quarter turn a 320 x 50 frame gives 50 x 320
// bounds; under other transforms only the centre moves.
void UIView::setFrame(const CGRect& frame) {
  AnimationGuard guard(*this);
  setCenterInternal(layer_.positionForFrame(frame));
  if (transform_.isIdentity()) {
    setBoundsInternal(CGRect(bounds_.topLeft(), frame.size()));
  } else if (const std::optional<CGSize> size = sizeUnderQuarterTurn(transform_, frame.size())) {
    setBoundsInternal(CGRect(bounds_.topLeft(), *size));
  }
}

void UIView::setBounds(const CGRect& bounds) {
  AnimationGuard guard(*this);
  setBoundsInternal(bounds);
}

void UIView::setCenter(const CGPoint& center) {
  AnimationGuard guard(*this);
  setCenterInternal(center);
}

void UIView::setTransform(const CGAffineTransform& transform) {
  AnimationGuard guard(*this);
  transform_ = transform;
}

// The internal setters carry no guard of their own; the public callers hold it.
void UIView::setCenterInternal(const CGPoint& center) { center_ = center; }

// Moving only the origin, as scrolling does, neither drops the render cache nor asks for layout.
void UIView::setBoundsInternal(const CGRect& bounds) {
  const bool resized = bounds.size() != bounds_.size();
  bounds_ = bounds;
  if (resized) {
    invalidateRenderCache();
    setNeedsLayout();
  }
}

// Appearance

void UIView::setAlpha(double alpha) {
  AnimationGuard guard(*this);
  alpha_ = std::clamp(alpha, 0.0, 1.0);
}

// Hidden is not part of the animatable state, so the change bypasses the hook and takes effect at
// once.
void UIView::setHidden(bool hidden) {
  hidden_ = hidden;
  displayDidChange();
}

void UIView::setClipsToBounds(bool clips) {
  clipsToBounds_ = clips;
  displayDidChange();
}

void UIView::setBackgroundColor(const QColor& color) {
  AnimationGuard guard(*this);
  backgroundColor_ = color;
}

void UIView::setBackgroundPatternImage(std::shared_ptr<UIImage> image) {
  backgroundPattern_ = std::move(image);
  setNeedsDisplay();
}

void UIView::setContentMode(UIViewContentMode mode) {
  contentMode_ = mode;
  setNeedsDisplay();
}

// Looked up at each call: the nearest tint set on the way up wins, and setting an invalid colour
// returns a view to inheriting.
QColor UIView::tintColor() const {
  if (tintColor_) return *tintColor_;
  if (superview_) return superview_->tintColor();
  return QColor(0, 122, 255);
}

void UIView::setTintColor(const QColor& color) {
  tintColor_ = color.isValid() ? std::optional<QColor>(color) : std::nullopt;
  setNeedsDisplay();
}

// Tree

void UIView::addSubview(const std::shared_ptr<UIView>& view) { insertSubview(view, qint64(subviews_.size())); }

void UIView::insertSubview(const std::shared_ptr<UIView>& view, qint64 index) {
  if (!view || view.get() == this) return;
  attachSubview(view, index);
}

void UIView::insertSubviewBelow(const std::shared_ptr<UIView>& view, const UIView* siblingSubview) {
  const qint64 index = indexOfSubview(siblingSubview);
  if (index < 0) return addSubview(view);
  // Moving a view that already sits below the sibling shifts the index by one.
  const qint64 own = indexOfSubview(view.get());
  // In [A, B, C], moving A below C gives index 2 - 1 = 1; once A is taken out, inserting at 1
  // makes [B, A, C].
  insertSubview(view, own >= 0 && own < index ? index - 1 : index);
}

void UIView::insertSubviewAbove(const std::shared_ptr<UIView>& view, const UIView* siblingSubview) {
  const qint64 index = indexOfSubview(siblingSubview);
  if (index < 0) return addSubview(view);
  const qint64 own = indexOfSubview(view.get());
  // In [A, B, C], moving A above B keeps index 1, because taking A out has already moved B down to
  // 0.
  insertSubview(view, own >= 0 && own < index ? index : index + 1);
}

void UIView::attachSubview(const std::shared_ptr<UIView>& view, qint64 index) {
  VL_DCHECK_MAIN_THREAD();
  if (view->superview_ == this) {
    // Reordering among siblings: no move hooks, as on the phone.
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    subviews_.erase(it);
    // Clamped after the erase because the list is now one shorter: addSubview on a child of three
    // passes 3, which becomes 2, the front.
    index = std::clamp<qint64>(index, 0, qint64(subviews_.size()));
    subviews_.insert(subviews_.begin() + index, view);
    displayDidChange();
    return;
  }
  // Both windows are read before any link changes, as the old one cannot be found after the
  // detach. A move within one window skips the window hooks.
  UIWindow* oldWindow = view->window();
  UIWindow* newWindow = window();
  view->willMoveToSuperview(this);
  if (oldWindow != newWindow) notifyWillMoveToWindow(*view, newWindow);
  // Detaching directly, not through removeFromSuperview, spares the view hooks for a move to no
  // superview in the middle of a move to a new one.
  if (view->superview_) view->detachFromSuperview();
  index = std::clamp<qint64>(index, 0, qint64(subviews_.size()));
  subviews_.insert(subviews_.begin() + index, view);
  view->superview_ = this;
  if (oldWindow != newWindow) notifyDidMoveToWindow(*view);
  view->didMoveToSuperview();
  didAddSubview(view.get());
  view->setNeedsLayout();
  setNeedsLayout();
  displayDidChange();
}

// Needs a superview. The parent is told while the view is still in its list, and `keep` holds the
// view alive when the erase drops the parent's reference.
void UIView::detachFromSuperview() {
  UIView* parent = superview_;
  parent->willRemoveSubview(this);
  auto keep = sharedView();
  auto it = std::find(parent->subviews_.begin(), parent->subviews_.end(), keep);
  if (it != parent->subviews_.end()) parent->subviews_.erase(it);
  superview_ = nullptr;
  // A first responder in the departing subtree gives up its status, also when the view is only
  // moving to another parent.
  if (auto* responder = currentFirstResponder()) {
    auto* view = dynamic_cast<UIView*>(responder);
    if (view && (view == this || view->isDescendantOfView(this))) responder->resignFirstResponder();
  }
  parent->displayDidChange();
}

void UIView::removeFromSuperview() {
  VL_DCHECK_MAIN_THREAD();
  if (!superview_) return;
  auto keep = sharedView();
  UIWindow* oldWindow = window();
  willMoveToSuperview(nullptr);
  if (oldWindow) notifyWillMoveToWindow(*this, nullptr);
  // Kept in a local because the detach clears superview_, and the parent still has to be laid out
  // afterwards.
  UIView* parent = superview_;
  detachFromSuperview();
  if (oldWindow) notifyDidMoveToWindow(*this);
  didMoveToSuperview();
  parent->setNeedsLayout();
}

void UIView::notifyWillMoveToWindow(UIView& view, UIWindow* window) {
  view.willMoveToWindow(window);
  // Walks a copy, since a hook may add or remove subviews and invalidate the iteration.
  for (auto& subview : std::vector(view.subviews_)) notifyWillMoveToWindow(*subview, window);
}

void UIView::notifyDidMoveToWindow(UIView& view) {
  view.didMoveToWindow();
  for (auto& subview : std::vector(view.subviews_)) notifyDidMoveToWindow(*subview);
}

void UIView::exchangeSubviewAtIndex(qint64 index, qint64 withSubviewAtIndex) {
  const qint64 count = qint64(subviews_.size());
  if (index < 0 || index >= count || withSubviewAtIndex < 0 || withSubviewAtIndex >= count) return;
  std::swap(subviews_[index], subviews_[withSubviewAtIndex]);
  displayDidChange();
}

void UIView::bringSubviewToFront(const UIView* view) {
  const qint64 index = indexOfSubview(view);
  if (index < 0) return;
  auto keep = subviews_[index];
  subviews_.erase(subviews_.begin() + index);
  subviews_.push_back(keep);
  displayDidChange();
}

void UIView::sendSubviewToBack(const UIView* view) {
  const qint64 index = indexOfSubview(view);
  if (index < 0) return;
  auto keep = subviews_[index];
  subviews_.erase(subviews_.begin() + index);
  subviews_.insert(subviews_.begin(), keep);
  displayDidChange();
}

qint64 UIView::indexOfSubview(const UIView* view) const {
  for (size_t i = 0; i < subviews_.size(); ++i) {
    if (subviews_[i].get() == view) return qint64(i);
  }
  return -1;
}

// Tags start at 0, so a search for 0 returns the receiver itself unless it was given another tag.
UIView* UIView::viewWithTag(qint64 tag) {
  if (tag_ == tag) return this;
  for (auto& subview : subviews_) {
    if (auto* found = subview->viewWithTag(tag)) return found;
  }
  return nullptr;
}

bool UIView::isDescendantOfView(const UIView* view) const {
  for (const UIView* v = this; v; v = v->superview_) {
    if (v == view) return true;
  }
  return false;
}

UIWindow* UIView::window() const {
  const UIView* root = this;
  while (root->superview_) root = root->superview_;
  return dynamic_cast<UIWindow*>(const_cast<UIView*>(root));
}

// Carries the visible part of the bounds upwards, cutting it at each clipping ancestor and at the
// root. A page at x 320 in a clipping pager with bounds 0 to 320 maps to 320 to 640, and the cut
// leaves nothing. Under rotation mapRect gives a bounding box, so a view just out of sight may
// still count as seen.
bool UIView::isOnScreen() const {
  CGRect seen = bounds_;
  for (const UIView* v = this;; v = v->superview_) {
    if (v->hidden_ || v->alpha_ < kTransparentAlpha) return false;
    if (v->clipsToBounds_ || !v->superview_) seen = seen.intersected(v->bounds_);
    if (seen.isEmpty()) return false;
    if (!v->superview_) return dynamic_cast<const UIWindow*>(v) != nullptr;
    seen = v->transformToSuperview().mapRect(seen);
  }
}

// Layout

void UIView::setNeedsLayout() {
  // The flag is set even outside a window, where no pass is scheduled, and waits for a later
  // layoutIfNeeded.
  needsLayout_ = true;
  scheduleLayoutPass();
}

void UIView::scheduleLayoutPass() {
  if (auto* w = window()) w->scheduleLayoutPass();
}

void UIView::layoutIfNeeded() {
  // Layout code may remove this view from its last owner. The view must itself be owned by a
  // shared_ptr, or shared_from_this throws.
  auto keep = shared_from_this();
  if (needsLayout_) {
    // Cleared before the callbacks, so that a setNeedsLayout made during layout survives for
    // another pass.
    needsLayout_ = false;
    auto controller = owningViewController();
    if (controller) controller->viewWillLayoutSubviews();
    layoutSubviews();
    if (controller) controller->viewDidLayoutSubviews();
    displayDidChange();
  }
  // Subviews are visited even when this view was clean, because a subview's flag is not passed up
  // to its ancestors.
  for (auto& subview : std::vector(subviews_)) subview->layoutIfNeeded();
}

void UIView::sizeToFit() {
  const CGSize size = sizeThatFits(bounds_.size());
  CGRect f = frame();
  f.setSize(size);
  setFrame(f);
}

// Drawing

void UIView::setNeedsDisplay() {
  invalidateRenderCache();
  displayDidChange();
}

quint64 UIView::displayGeneration() { return generation; }

void UIView::markDisplayDirty() {
  ++generation;
  auto& observers = displayChangeObservers();
  if (observers.waiting.empty()) return;
  // The list is emptied before anyone is called, so an observer that registers again waits for the
  // next change instead of running in this round.
  const auto told = std::exchange(observers.waiting, {});
  for (const auto& entry : told) entry.second();
}

void UIView::displayDidChange() const {
  // Out of every window nobody sees the change, and a view is painted whole when it enters one.
  if (window()) markDisplayDirty();
}

Subscription UIView::observeNextDisplayChange(std::function<void()> observer) {
  VL_DCHECK_MAIN_THREAD();
  auto& observers = displayChangeObservers();
  const quint64 id = ++observers.lastId;
  observers.waiting.emplace(id, std::move(observer));
  // Ids are not reused, so cancelling after the observer has run erases nothing.
  return Subscription([id] { displayChangeObservers().waiting.erase(id); });
}

// Events

UIView* UIView::hitTest(const CGPoint& point, UIEvent* event) {
  // A hidden, disabled or nearly transparent view shuts out its whole subtree, not just itself.
  if (hidden_ || !userInteractionEnabled_ || alpha_ < kTransparentAlpha) return nullptr;
  if (!pointInside(point, event)) return nullptr;
  // Later subviews lie in front, so they are asked first. Parts of a subview outside this view's
  // pointInside area are not reached, whether or not the view clips.
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    UIView* subview = it->get();
    const CGPoint local = subview->transformToSuperview().inverted().map(point);
    if (auto* hit = subview->hitTest(local, event)) return hit;
  }
  return this;
}

bool UIView::pointInside(const CGPoint& point, UIEvent* event) const { return CGRectContainsPoint(bounds_, point); }

UIResponder* UIView::nextResponder() const {
  if (auto controller = viewController_.lock()) return controller.get();
  return superview_;
}

// Conversion

QTransform UIView::transformToSuperview() const { return layer_.transformToSuperlayer(bounds_, center_, transform_); }

QTransform UIView::transformToWindow() const {
  QTransform t;
  // Each step appends the parent's mapping after those below it. The root's own transform is left
  // out, so the result is in the root's bounds coordinates.
  for (const UIView* v = this; v && v->superview_; v = v->superview_) t *= v->transformToSuperview();
  return t;
}

// Goes through the root's coordinates, so both views must share a root for the result to mean
// anything.
CGPoint UIView::convertPointToView(const CGPoint& point, const UIView* view) const {
  const CGPoint inWindow = transformToWindow().map(point);
  return view ? view->transformToWindow().inverted().map(inWindow) : inWindow;
}

CGPoint UIView::convertPointFromView(const CGPoint& point, const UIView* view) const {
  const CGPoint inWindow = view ? view->transformToWindow().map(point) : point;
  return transformToWindow().inverted().map(inWindow);
}

CGRect UIView::convertRectToView(const CGRect& rect, const UIView* view) const {
  // The two mappings are joined before the rectangle is mapped; mapping it twice through rotations
  // would take a bounding box of a bounding box and enlarge it.
  QTransform t = transformToWindow();
  if (view) t *= view->transformToWindow().inverted();
  return t.mapRect(rect);
}

CGRect UIView::convertRectFromView(const CGRect& rect, const UIView* view) const {
  QTransform t = view ? view->transformToWindow() : QTransform();
  t *= transformToWindow().inverted();
  return t.mapRect(rect);
}

// Gesture recognizers

void UIView::addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
  if (!recognizer) return;
  // A recognizer belongs to one view at a time, so adding it here takes it from its old view
  // first; adding it twice to the same view does nothing.
  if (auto* old = recognizer->view(); old && old != this) {
    old->removeGestureRecognizer(recognizer);
  }
  if (std::find(recognizers_.begin(), recognizers_.end(), recognizer) != recognizers_.end()) return;
  recognizers_.push_back(recognizer);
  recognizer->setView(this);
}

void UIView::removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
  auto it = std::find(recognizers_.begin(), recognizers_.end(), recognizer);
  if (it == recognizers_.end()) return;
  recognizers_.erase(it);
  recognizer->setView(nullptr);
}

// Animation support

UIViewAnimatableState UIView::animatableState() const {
  return {frame(), bounds_, center_, transform_, alpha_, backgroundColor_};
}

std::function<void(UIView&, const UIViewAnimatableState&)>& UIView::animationHook(UIViewInternalsKey) { return hook(); }

// Changes only what renderState returns. Hit testing and conversions keep using the model values
// while an animation shows something else; an empty state returns drawing to the model.
void UIView::setPresentationState(UIViewInternalsKey, std::optional<UIViewAnimatableState> state) {
  presentationState_ = std::move(state);
  displayDidChange();
}

UIViewAnimatableState UIView::renderState() const {
  return presentationState_ ? *presentationState_ : animatableState();
}

/*
 * Animates a change of a view's content by laying a picture of the old content beside it in the
 * superview and moving or fading the two. addToView() takes the picture and starts a chain of
 * ticks on the main run loop; each tick turns the elapsed time into a progress, applies it and
 * schedules the next, until finish() cleans up and reports to the completion. The scheduled task
 * holds only a weak reference, so whoever starts a transition must keep it alive until it ends.
 */
#include "UIKit/LayerTransition.h"

#include "Foundation/WeakSelf.h"
#include "UIKit/CALayer.h"
#include "UIKit/Renderer.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIView.h"

#include <algorithm>

namespace {
constexpr double kTransitionFrameInterval = 1.0 / 60.0;
}

std::shared_ptr<LayerTransition> LayerTransition::transition(double duration, LayerTransitionType type,
                                                             LayerTransitionSubtype subtype,
                                                             UIViewAnimationCurve curve) {
  return std::shared_ptr<LayerTransition>(new LayerTransition(duration, type, subtype, curve));
}

std::shared_ptr<LayerTransition> LayerTransition::transition(double duration, const QString& type,
                                                             const QString& subtype, UIViewAnimationCurve curve) {
  LayerTransitionType t = LayerTransitionType::Fade;
  if (type == kCATransitionMoveIn) t = LayerTransitionType::MoveIn;
  else if (type == kCATransitionPush) t = LayerTransitionType::Push;
  else if (type == kCATransitionReveal) t = LayerTransitionType::Reveal;
  LayerTransitionSubtype s = LayerTransitionSubtype::FromLeft;
  if (subtype == kCATransitionFromRight) s = LayerTransitionSubtype::FromRight;
  else if (subtype == kCATransitionFromTop) s = LayerTransitionSubtype::FromTop;
  else if (subtype == kCATransitionFromBottom) s = LayerTransitionSubtype::FromBottom;
  return transition(duration, t, s, curve);
}

LayerTransition::LayerTransition(double duration, LayerTransitionType type, LayerTransitionSubtype subtype,
                                 UIViewAnimationCurve curve)
    : duration_(duration), type_(type), subtype_(subtype), curve_(curve) {}

// The superview shares ownership of the snapshot, so it would stay on screen if it were not
// removed here. The completion is not called on this path.
LayerTransition::~LayerTransition() {
  tickTask_.reset();
  if (snapshot_) snapshot_->removeFromSuperview();
}

void LayerTransition::addToLayer(CALayer& layer, const QString& key) {
  if (auto* view = layer.delegate()) addToView(*view);
}

void LayerTransition::addToView(UIView& view) {
  // A transition still running ends first, and its completion gets false before the new one
  // begins.
  stop();
  UIView* superview = view.superview();
  // Without a superview there is nowhere to put the snapshot, so the change counts as finished at
  // once.
  if (!superview || duration_ <= 0) {
    if (completion_) completion_(true);
    return;
  }
  view_ = &view;
  viewAlive_ = view.weak_from_this();
  // The old picture, at the screen's scale, placed exactly over the view.
  const QImage picture = Renderer::renderView(view);
  snapshot_ = std::make_shared<UIImageView>(view.frame());
  snapshot_->setImage(UIImage::imageWithQImage(picture, UIScreen::mainScreen().scale()));
  // The snapshot can lie over the view and must not take its touches.
  snapshot_->setUserInteractionEnabled(false);
  snapshotCenter_ = snapshot_->center();
  // Fading and revealing uncover the view below the old picture; moving in covers it.
  if (type_ == LayerTransitionType::Fade || type_ == LayerTransitionType::Reveal)
    superview->insertSubviewAbove(snapshot_, &view);
  else superview->insertSubviewBelow(snapshot_, &view);
  startTime_ = RunLoop::main().now();
  tick();
}

// Where the new content starts, relative to its final place: for a view 320 wide, FromRight gives
// (320, 0) and FromLeft (-320, 0).
CGPoint LayerTransition::sideOffset() const {
  if (!view_) return {};
  const CGSize size = view_->bounds().size();
  switch (subtype_) {
    case LayerTransitionSubtype::FromRight: return {size.width(), 0};
    case LayerTransitionSubtype::FromLeft: return {-size.width(), 0};
    case LayerTransitionSubtype::FromTop: return {0, -size.height()};
    case LayerTransitionSubtype::FromBottom: return {0, size.height()};
  }
  return {};
}

void LayerTransition::apply(double p) {
  const CGPoint side = sideOffset();
  // Moves the view through its presentation state, which finish() clears again. Centre and frame
  // shift together so that they agree.
  auto present = [this](const CGPoint& offset) {
    UIViewAnimatableState state = view_->animatableState();
    state.center += offset;
    state.frame.translate(offset);
    view_->setPresentationState({}, state);
  };
  // The first tick runs inside the caller's addToView(), possibly within an animation block, which
  // must not animate these steps too.
  UIViewAnimation::performWithoutAnimation([&] {
    switch (type_) {
      case LayerTransitionType::Fade: snapshot_->setAlpha(1 - p); break;
      case LayerTransitionType::MoveIn: present(side * (1 - p)); break;
      // Both pictures move by the same distance and stay edge to edge. From the right, 320 wide,
      // at progress 0.25: the new one is at +240 and the old one at -80, so its right edge is at
      // 240 as well.
      case LayerTransitionType::Push:
        present(side * (1 - p));
        snapshot_->setCenter(snapshotCenter_ - side * p);
        break;
      case LayerTransitionType::Reveal: snapshot_->setCenter(snapshotCenter_ - side * p); break;
    }
  });
}

void LayerTransition::tick() {
  tickTask_.reset();
  if (!view_) return;
  // view_ is a plain pointer; the weak one tells whether the view still exists. Clearing view_
  // keeps a dead view from being touched.
  if (viewAlive_.expired()) {
    view_ = nullptr;
    finish(false);
    return;
  }
  const double elapsed = RunLoop::main().now() - startTime_;
  // Within a nanosecond of the end: a shorter wait would not move the clock.
  if (elapsed >= duration_ - 1e-9) {
    finish(true);
    return;
  }
  apply(UIViewAnimation::curveValue(curve_, elapsed / duration_));
  // The last wait is cut to the time left: with a duration of 0.25 and 0.24 elapsed it is 0.01
  // rather than 1/60, so the end is not overshot by a frame.
  tickTask_ = RunLoop::main().schedule(std::min(kTransitionFrameInterval, duration_ - elapsed), TimerModes::Common,
                                       [weak = weakSelf(this)] {
                                         if (auto self = weak.lock()) self->tick();
                                       });
}

void LayerTransition::stop() {
  if (view_) finish(false);
}

void LayerTransition::finish(bool finished) {
  // The completion may let go of the last reference to this transition.
  auto keep = shared_from_this();
  tickTask_.reset();
  if (view_ && !viewAlive_.expired() && type_ != LayerTransitionType::Fade && type_ != LayerTransitionType::Reveal)
    view_->setPresentationState({}, std::nullopt);
  // All running state is cleared before the completion is called, so that it sees isRunning()
  // false and may start the transition again.
  view_ = nullptr;
  if (snapshot_) snapshot_->removeFromSuperview();
  snapshot_.reset();
  if (completion_) completion_(finished);
}

/*
 * Plays key-frame values on a view by overriding its presentation state from a repeating run loop
 * task. addToView() records the start time and calls tick(), which shows the current value and
 * schedules itself again until the time is up; finish() then clears the override and reports to
 * the completion. A non-null view_ marks the animation as running, and a registry keyed by view
 * and key lets a later animation replace an earlier one.
 */
#include "UIKit/CAKeyframeAnimation.h"

#include "UIKit/CALayer.h"
#include "UIKit/UIView.h"

#include <algorithm>
#include <map>

namespace {

constexpr double kFrameInterval = 1.0 / 60.0;

// Weak entries: the registry finds animations but does not keep them alive, so a lookup can yield
// null even where an entry exists.
std::map<std::pair<const UIView*, QString>, std::weak_ptr<CAKeyframeAnimation>>& running() {
  static std::map<std::pair<const UIView*, QString>, std::weak_ptr<CAKeyframeAnimation>> map;
  return map;
}

}  // namespace

std::shared_ptr<CAKeyframeAnimation> CAKeyframeAnimation::animationWithKeyPath(const QString& keyPath) {
  return std::shared_ptr<CAKeyframeAnimation>(new CAKeyframeAnimation(keyPath));
}

std::shared_ptr<CAKeyframeAnimation> CAKeyframeAnimation::shakeAnimation(const CGPoint& center) {
  auto shake = animationWithKeyPath(QStringLiteral("position"));
  std::vector<CGPoint> values;
  std::vector<double> times;
  const double offsets[] = {0, -5, 5, 0, -5, 5, 0, -5, 5, 0};
  for (int i = 0; i < 10; ++i) {
    values.emplace_back(center.x() + offsets[i], center.y());
    times.push_back((i + 1) / 10.0);
  }
  shake->setValues(std::move(values));
  shake->setKeyTimes(std::move(times));
  shake->setDuration(0.5);
  return shake;
}

CAKeyframeAnimation::~CAKeyframeAnimation() {
  tickTask_.reset();
}

CGPoint CAKeyframeAnimation::valueAt(double fraction) const {
  if (values_.empty()) return {};
  const size_t n = values_.size();
  auto timeOf = [&](size_t i) {
    // Key times count only when there is one per value; otherwise the values are spread evenly,
    // three of them at 0, 0.5 and 1.
    if (keyTimes_.size() == n) return keyTimes_[i];
    return n == 1 ? 0.0 : double(i) / double(n - 1);
  };
  // Before the first key time the first value holds. In the shake that lasts up to 0.1; at 0.15
  // the offset is halfway from 0 to -5, so -2.5.
  if (fraction <= timeOf(0)) return values_.front();
  for (size_t i = 1; i < n; ++i) {
    const double t0 = timeOf(i - 1), t1 = timeOf(i);
    if (fraction <= t1) {
      // Two equal key times would divide by zero, so the later value is taken at once.
      const double p = t1 > t0 ? (fraction - t0) / (t1 - t0) : 1.0;
      return values_[i - 1] + (values_[i] - values_[i - 1]) * p;
    }
  }
  return values_.back();
}

void CAKeyframeAnimation::addToLayer(CALayer& layer, const QString& key) {
  if (auto* view = layer.delegate()) addToView(*view, key);
}

void CAKeyframeAnimation::addToView(UIView& view, const QString& key) {
  // Both this animation's earlier run and another one under the same key end here, calling their
  // completions with false, before the new state is stored.
  stop();
  if (!key.isEmpty()) removeAnimationForKey(view, key);
  view_ = &view;
  viewAlive_ = view.weak_from_this();
  key_ = key;
  startTime_ = RunLoop::main().now();
  if (!key.isEmpty()) running()[{&view, key}] = weak_from_this();
  tick();
}

std::shared_ptr<CAKeyframeAnimation> CAKeyframeAnimation::animationForKey(const UIView& view, const QString& key) {
  auto it = running().find({&view, key});
  return it == running().end() ? nullptr : it->second.lock();
}

void CAKeyframeAnimation::removeAnimationForKey(const UIView& view, const QString& key) {
  if (auto animation = animationForKey(view, key)) animation->stop();
  running().erase({&view, key});
}

void CAKeyframeAnimation::stop() {
  if (view_) finish(false);
}

void CAKeyframeAnimation::tick() {
  tickTask_.reset();
  if (!view_) return;
  if (viewAlive_.expired()) {
    view_ = nullptr;
    return;
  }
  // A count below one still plays once; 2.5 with a duration of 0.5 lasts 1.25 seconds.
  const double runs = std::max(1.0, repeatCount_);
  const double elapsed = RunLoop::main().now() - startTime_;
  // Within a nanosecond of the end: a shorter wait would not move the clock.
  if (duration_ <= 0 || elapsed >= duration_ * runs - 1e-9) {
    finish(true);
    return;
  }
  if (keyPath_ == QLatin1String("position")) {
    const double fraction = std::fmod(elapsed, duration_) / duration_;
    UIViewAnimatableState state = view_->renderState();
    const CGPoint center = valueAt(fraction);
    // The frame moves by the same amount as the centre, so the two stay consistent in the state.
    state.frame.translate(center - state.center);
    state.center = center;
    view_->setPresentationState({}, state);
  }
  // A running animation is kept by its layer, as on the phone: the caller need not hold it.
  auto self = shared_from_this();
  // The last wait is cut to the time left, so the end is not overshot by up to a frame.
  const double untilEnd = duration_ * runs - elapsed;
  tickTask_ =
      RunLoop::main().schedule(std::min(kFrameInterval, untilEnd), TimerModes::Common, [self] { self->tick(); });
}

void CAKeyframeAnimation::finish(bool finished) {
  // The scheduled task may hold the last reference, so without this one, resetting it could
  // destroy the object halfway through.
  auto keep = shared_from_this();
  tickTask_.reset();
  UIView* view = view_;
  // Cleared before the completion runs, so that the completion sees the animation as stopped and
  // may start it again.
  view_ = nullptr;
  if (view && !viewAlive_.expired()) {
    if (keyPath_ == QLatin1String("position")) view->setPresentationState({}, std::nullopt);
    if (!key_.isEmpty()) running().erase({view, key_});
  }
  if (completion_) completion_(finished);
}

/*
 * Turns the changes an animations block makes into presentation states spread over time. The
 * public calls pack duration, delay and curve into a Timing and hand it to one shared Engine,
 * which runs the block under UIView's animation hook, notes how each changed view looked before
 * and gives it a Track toward how it looks afterwards. The tracks of one block share a Group,
 * whose end task on the main run loop clears the presentation states and runs the completion,
 * while a separate tick moves the tracks until none is left. The hook and the enabled flag are
 * shared state that nested blocks save and restore.
 */
#include "UIKit/UIViewAnimation.h"

#include "Foundation/RunLoop.h"
#include "UIKit/UIView.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

constexpr double kFrameInterval = 1.0 / 60.0;

struct Timing {
  // A delay in seconds while the public calls fill it in; run() turns it into a time on the main
  // run loop's clock in the group's copy.
  double begin = 0;
  double duration = 0;
  UIViewAnimationCurve curve = UIViewAnimationCurve::EaseInOut;
  bool spring = false;
  double damping = 1;
  double velocity = 0;

  // Gives the fraction that mix() takes. Before begin, t is held at 0, so a delayed view rests at
  // its start; from the end on the result is exactly 1. With begin 10, duration 2 and now 10.5, t
  // is 0.25 and ease-in-out gives 0.15625. A spring may pass 1 on the way.
  double progress(double now) const {
    if (duration <= 0 || now >= begin + duration) return 1;
    double t = std::max(0.0, (now - begin) / duration);
    return spring ? UIViewAnimation::springValue(damping, velocity, t) : UIViewAnimation::curveValue(curve, t);
  }
};

// One animations block, shared by the tracks of the views it moves. When a newer animation or a
// removal takes a view away, liveTracks falls and finished turns false; a view that was destroyed
// changes neither.
struct Group {
  UIViewAnimation::Completion completion;
  Timing timing;
  int liveTracks = 0;
  bool finished = true;
  Subscription endTask;
};

struct Track {
  UIView* view = nullptr;
  std::weak_ptr<UIResponder> owner;
  // False for a view that no shared_ptr holds. alive() cannot notice the end of such a view and
  // answers true, so it has to outlive its track.
  bool owned = false;
  UIViewAnimatableState from;
  UIViewAnimatableState to;
  std::shared_ptr<Group> group;

  bool alive() const { return !owned || !owner.expired(); }
};

double mix(double a, double b, double p) { return a + (b - a) * p; }

QPointF mix(const QPointF& a, const QPointF& b, double p) { return {mix(a.x(), b.x(), p), mix(a.y(), b.y(), p)}; }

QRectF mix(const QRectF& a, const QRectF& b, double p) {
  return {mix(a.x(), b.x(), p), mix(a.y(), b.y(), p), mix(a.width(), b.width(), p), mix(a.height(), b.height(), p)};
}

// An affine transform taken apart as the phone animates it: a scale, a turn, a rest (the shear), a move. The
// parts are mixed, not the matrices, so that a turn turns: the matrices of no turn and of half a turn mix into
// one that shrinks the view to nothing halfway.
struct TransformParts {
  double scaleX = 1, scaleY = 1;
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1;
  double angle = 0;
  double dx = 0, dy = 0;
};

// Splits the matrix so that scale * turn * rest * move gives it back. The scales are the lengths
// of the two rows, the angle is the direction of the first row, and the rest is what remains once
// that turn is undone. Doubling with a quarter turn has the rows (0, 2) and (-2, 0): both scales
// are 2, the angle is pi/2 and the rest is the identity.
TransformParts partsOf(const QTransform& t) {
  TransformParts parts;
  double a = t.m11(), b = t.m12(), c = t.m21(), d = t.m22();
  parts.scaleX = std::hypot(a, b);
  parts.scaleY = std::hypot(c, d);
  // A mirrored transform: one of the scales turns negative.
  if (a * d - b * c < 0) {
    // For a flip of x alone a is -1 and d is 1, so scaleX takes the sign and the angle stays 0;
    // left positive, the flip would be read as a half turn.
    if (a < d) parts.scaleX = -parts.scaleX;
    else parts.scaleY = -parts.scaleY;
  }
  // A row of length zero is left undivided, as 0/0 would put NaN into the angle and the rest.
  if (parts.scaleX != 0) a /= parts.scaleX, b /= parts.scaleX;
  if (parts.scaleY != 0) c /= parts.scaleY, d /= parts.scaleY;
  parts.angle = std::atan2(b, a);
  // Cosine and sine of the opposite turn, taken from the normalized first row.
  const double sn = -b, cs = a;
  parts.m11 = cs * a + sn * c;
  parts.m12 = cs * b + sn * d;
  parts.m21 = -sn * a + cs * c;
  parts.m22 = -sn * b + cs * d;
  parts.dx = t.dx();
  parts.dy = t.dy();
  return parts;
}

// QTransform products apply the left factor first, so this order must stay the mirror image of the
// way partsOf() takes the matrix apart.
QTransform transformOf(const TransformParts& parts) {
  const QTransform scale = QTransform::fromScale(parts.scaleX, parts.scaleY);
  const QTransform rest(parts.m11, parts.m12, parts.m21, parts.m22, 0, 0);
  const QTransform turn = QTransform().rotateRadians(parts.angle);
  return scale * turn * rest * QTransform::fromTranslate(parts.dx, parts.dy);
}

// The split into parts holds for affine matrices; with a perspective on either side the nine
// elements are mixed directly.
QTransform mix(const QTransform& a, const QTransform& b, double p) {
  if (!a.isAffine() || !b.isAffine()) {
    return QTransform(mix(a.m11(), b.m11(), p), mix(a.m12(), b.m12(), p), mix(a.m13(), b.m13(), p),
                      mix(a.m21(), b.m21(), p), mix(a.m22(), b.m22(), p), mix(a.m23(), b.m23(), p),
                      mix(a.m31(), b.m31(), p), mix(a.m32(), b.m32(), p), mix(a.m33(), b.m33(), p));
  }
  const TransformParts from = partsOf(a);
  const TransformParts to = partsOf(b);
  TransformParts mixed;
  mixed.scaleX = mix(from.scaleX, to.scaleX, p);
  mixed.scaleY = mix(from.scaleY, to.scaleY, p);
  mixed.m11 = mix(from.m11, to.m11, p);
  mixed.m12 = mix(from.m12, to.m12, p);
  mixed.m21 = mix(from.m21, to.m21, p);
  mixed.m22 = mix(from.m22, to.m22, p);
  mixed.angle = mix(from.angle, to.angle, p);
  mixed.dx = mix(from.dx, to.dx, p);
  mixed.dy = mix(from.dy, to.dy, p);
  return transformOf(mixed);
}

// An invalid colour has nothing to mix, so the start colour holds until p reaches 1. From clear to
// opaque red, the start becomes red with alpha 0, and halfway the view is red at half alpha. Alpha
// is clamped because a spring can push p past 1.
QColor mix(const QColor& a, const QColor& b, double p) {
  if (!a.isValid() || !b.isValid()) return p < 1 ? a : b;
  // A clear end keeps the other end's hue, so that fading to clear does not pass through black.
  QColor from = a.alpha() == 0 ? QColor(b.red(), b.green(), b.blue(), 0) : a;
  QColor to = b.alpha() == 0 ? QColor(a.red(), a.green(), a.blue(), 0) : b;
  return QColor::fromRgbF(float(mix(from.redF(), to.redF(), p)), float(mix(from.greenF(), to.greenF(), p)),
                          float(mix(from.blueF(), to.blueF(), p)),
                          float(std::clamp(mix(from.alphaF(), to.alphaF(), p), 0.0, 1.0)));
}

UIViewAnimatableState mix(const UIViewAnimatableState& a, const UIViewAnimatableState& b, double p) {
  UIViewAnimatableState s;
  s.frame = mix(a.frame, b.frame, p);
  s.bounds = mix(a.bounds, b.bounds, p);
  s.center = mix(a.center, b.center, p);
  s.transform = mix(a.transform, b.transform, p);
  s.alpha = std::clamp(mix(a.alpha, b.alpha, p), 0.0, 1.0);
  s.backgroundColor = mix(a.backgroundColor, b.backgroundColor, p);
  return s;
}

bool sameState(const UIViewAnimatableState& a, const UIViewAnimatableState& b) {
  return a.frame == b.frame && a.bounds == b.bounds && a.center == b.center && a.transform == b.transform &&
         a.alpha == b.alpha && a.backgroundColor == b.backgroundColor;
}

// The animations in flight, one track per view, and the frame ticker that moves their presentation states.
// UIViewAnimation hands it the key to the views' presentation states.
class Engine {
public:
  // The key is used on the first call, which builds the engine; later calls get the same instance.
  static Engine& shared(UIViewInternalsKey key) {
    static Engine engine(key);
    return engine;
  }

  void run(const Timing& timing, const UIViewAnimation::Animations& animations,
           UIViewAnimation::Completion completion) {
    std::vector<std::pair<UIView*, UIViewAnimatableState>> changed;
    if (!enabled_) {
      UIViewAnimation::performWithoutAnimation(animations);
    } else {
      auto& hook = UIView::animationHook(key_);
      auto previous = hook;
      // Keeps the state from before a view's first change in the block. Later changes to the same
      // view are skipped, since their "before" is already a halfway value. The hook refers to the
      // local list, so it has to be put back before this method returns.
      hook = [&changed](UIView& view, const UIViewAnimatableState& before) {
        for (auto& entry : changed)
          if (entry.first == &view) return;
        changed.emplace_back(&view, before);
      };
      if (animations) animations();
      hook = previous;
    }

    auto group = std::make_shared<Group>();
    group->completion = std::move(completion);
    group->timing = timing;
    group->timing.begin = RunLoop::main().now() + timing.begin;
    if (timing.duration > 0) {
      for (auto& [view, before] : changed) start(*view, before, group);
    }
    // With no track, because the duration is zero, animations are off or nothing changed, the
    // completion comes on the next turn and the delay is dropped. With a delay of 0.2 and a
    // duration of 0.3, a block that moved something ends after 0.5.
    double endsIn = group->liveTracks > 0 ? timing.begin + timing.duration : 0;
    group->endTask = RunLoop::main().schedule(endsIn, TimerModes::Common, [this, group] { finish(group); });
    ensureTicking();
  }

  bool isAnimating(const UIView& view) const { return tracks_.count(&view) > 0; }
  int count() const { return int(tracks_.size()); }

  void removeAll(UIView& view) {
    auto it = tracks_.find(&view);
    if (it == tracks_.end()) return;
    // The copy keeps the group alive once the erased track lets go of it. Other views of the same
    // block keep moving, and the completion waits for them.
    auto group = it->second.group;
    view.setPresentationState(key_, std::nullopt);
    tracks_.erase(it);
    interrupt(group);
  }

  bool enabled_ = true;

  void reset() {
    enabled_ = true;
    tracks_.clear();
    ticking_ = false;
    tickTask_.reset();
  }

private:
  void start(UIView& view, const UIViewAnimatableState& before, const std::shared_ptr<Group>& group) {
    UIViewAnimatableState from = before;
    auto existing = tracks_.find(&view);
    if (existing != tracks_.end()) {
      // Continue from what is on screen now, not from the old model values.
      from = current(existing->second);
    }
    UIViewAnimatableState to = view.animatableState();
    // A change that leaves the view as it already shows gets no track.
    if (sameState(from, to)) return;
    if (existing != tracks_.end()) {
      auto old = existing->second.group;
      tracks_.erase(existing);
      interrupt(old);
    }
    Track track;
    track.view = &view;
    track.owner = view.weak_from_this();
    track.owned = !track.owner.expired();
    track.from = from;
    track.to = to;
    track.group = group;
    ++group->liveTracks;
    // The model already holds the final values, so the start is shown at once; otherwise the view
    // would jump to its end until the first tick, and through the whole delay.
    view.setPresentationState(key_, from);
    tracks_.emplace(&view, std::move(track));
  }

  UIViewAnimatableState current(const Track& track) const {
    return mix(track.from, track.to, track.group->timing.progress(RunLoop::main().now()));
  }

  // A group that lost a view to a newer animation reports finished = false; once it has no view left it
  // reports at once instead of waiting for its end.
  void interrupt(const std::shared_ptr<Group>& group) {
    group->finished = false;
    if (--group->liveTracks > 0) return;
    group->endTask.reset();
    // Scheduled rather than called, so that the completion does not run inside the call that took
    // the view away.
    group->endTask = RunLoop::main().schedule(0, TimerModes::Common, [this, group] { complete(group); });
  }

  // Clears just the tracks that still belong to this group; a view taken over meanwhile has a
  // track with another group and goes on.
  void finish(const std::shared_ptr<Group>& group) {
    for (auto it = tracks_.begin(); it != tracks_.end();) {
      if (it->second.group == group) {
        if (it->second.alive()) it->second.view->setPresentationState(key_, std::nullopt);
        it = tracks_.erase(it);
      } else {
        ++it;
      }
    }
    complete(group);
  }

  void complete(const std::shared_ptr<Group>& group) {
    group->endTask.reset();
    // Moved out before the call, so that a second arrival here finds nothing to run.
    auto completion = std::move(group->completion);
    group->completion = nullptr;
    if (completion) completion(group->finished);
  }

  // Keeps at most one tick pending and lets the ticking stop when no track is left; run() and
  // tick() both call it.
  void ensureTicking() {
    if (ticking_ || tracks_.empty()) return;
    ticking_ = true;
    tickTask_ = RunLoop::main().schedule(kFrameInterval, TimerModes::Common, [this] { tick(); });
  }

  void tick() {
    ticking_ = false;
    for (auto it = tracks_.begin(); it != tracks_.end();) {
      if (!it->second.alive()) {
        it = tracks_.erase(it);
        continue;
      }
      it->second.view->setPresentationState(key_, current(it->second));
      ++it;
    }
    ensureTicking();
  }

  explicit Engine(UIViewInternalsKey key) : key_(key) {}

  UIViewInternalsKey key_;
  std::map<const UIView*, Track> tracks_;
  bool ticking_ = false;
  Subscription tickTask_;
};

UIViewAnimationCurve curveOf(UIViewAnimationOptions options) {
  // The curve sits in bits 16 and 17, and the other options do not matter here: CurveLinear |
  // AllowUserInteraction is 0x30002, which gives 3.
  switch ((unsigned(options) >> 16) & 3u) {
    case 1: return UIViewAnimationCurve::EaseIn;
    case 2: return UIViewAnimationCurve::EaseOut;
    case 3: return UIViewAnimationCurve::Linear;
    default: return UIViewAnimationCurve::EaseInOut;
  }
}

}  // namespace

void UIViewAnimation::animateWithDuration(double duration, const Animations& animations, Completion completion) {
  animateWithDuration(duration, 0, UIViewAnimationOptions::CurveEaseInOut, animations, std::move(completion));
}

void UIViewAnimation::animateWithDuration(double duration, double delay, UIViewAnimationOptions options,
                                          const Animations& animations, Completion completion) {
  Timing timing;
  timing.begin = std::max(0.0, delay);
  timing.duration = duration;
  timing.curve = curveOf(options);
  Engine::shared({}).run(timing, animations, std::move(completion));
}

void UIViewAnimation::animateWithDuration(double duration, double delay, double usingSpringWithDamping,
                                          double initialSpringVelocity, UIViewAnimationOptions options,
                                          const Animations& animations, Completion completion) {
  Timing timing;
  timing.begin = std::max(0.0, delay);
  timing.duration = duration;
  timing.curve = curveOf(options);
  timing.spring = true;
  timing.damping = std::max(0.01, usingSpringWithDamping);
  timing.velocity = initialSpringVelocity;
  Engine::shared({}).run(timing, animations, std::move(completion));
}

// Without the hook an enclosing block does not record these changes, and with the flag off an
// animation started inside applies at once. Both are put back afterwards, so a
// setAnimationsEnabled() call made inside lasts no longer than the block.
void UIViewAnimation::performWithoutAnimation(const Animations& actions) {
  auto& engine = Engine::shared({});
  auto& hook = UIView::animationHook({});
  auto previousHook = hook;
  const bool previouslyEnabled = engine.enabled_;
  hook = nullptr;
  engine.enabled_ = false;
  if (actions) actions();
  engine.enabled_ = previouslyEnabled;
  hook = previousHook;
}

bool UIViewAnimation::areAnimationsEnabled() { return Engine::shared({}).enabled_; }

void UIViewAnimation::setAnimationsEnabled(bool enabled) { Engine::shared({}).enabled_ = enabled; }

double UIViewAnimation::curveValue(UIViewAnimationCurve curve, double t) {
  t = std::clamp(t, 0.0, 1.0);
  switch (curve) {
    case UIViewAnimationCurve::Linear: return t;
    case UIViewAnimationCurve::EaseIn: return t * t;
    case UIViewAnimationCurve::EaseOut: return 1 - (1 - t) * (1 - t);
    case UIViewAnimationCurve::EaseInOut: return t * t * (3 - 2 * t);
  }
  return t;
}

// Solves a damped spring that starts at displacement -1 and returns 1 plus the displacement. With
// ratio 0.5 and no initial velocity it peaks near 1.16 at about t = 0.26. The exact 1 at the end
// hides the small remainder of the exponential.
double UIViewAnimation::springValue(double dampingRatio, double initialVelocity, double t) {
  t = std::clamp(t, 0.0, 1.0);
  if (t >= 1) return 1;
  // The natural frequency is chosen so that the spring has settled to 0.1 % by the end of the duration.
  const double zeta = std::max(0.01, dampingRatio);
  // ln 1000 is about 6.91; divided by the ratio it makes zeta * omega come out at 6.91 for ratios
  // below 1, so the decay factor at t = 1 is 0.001.
  const double omega = std::log(1000.0) / std::min(zeta, 1.0);
  const double v0 = -initialVelocity;  // the displacement starts at -1 and moves toward 0
  if (zeta < 1) {
    const double wd = omega * std::sqrt(1 - zeta * zeta);
    const double a = -1.0;
    const double b = (v0 + zeta * omega * a) / wd;
    return 1 + std::exp(-zeta * omega * t) * (a * std::cos(wd * t) + b * std::sin(wd * t));
  }
  // Ratios of 1 and above share the critically damped form, which approaches the target without
  // the oscillating terms.
  const double a = -1.0;
  const double b = v0 + omega * a;
  return 1 + std::exp(-omega * t) * (a + b * t);
}

bool UIViewAnimation::isAnimating(const UIView& view) { return Engine::shared({}).isAnimating(view); }

void UIViewAnimation::removeAllAnimations(UIView& view) { Engine::shared({}).removeAll(view); }

int UIViewAnimation::runningAnimationCount() { return Engine::shared({}).count(); }

void UIViewAnimation::reset(TestResetKey) { Engine::shared({}).reset(); }

#pragma once
// The phone's block animations of views: changes made to frame, bounds, centre, transform, alpha and background
// colour inside the animations block take effect at once in the model, while the renderer draws interpolated
// presentation states over the duration on the run loop's clock. The completion runs once, after the delay and
// the duration, with finished = true, or with false when a newer animation of the same view took over first.

#include "Foundation/TestResetKey.h"
#include "UIGeometry.h"

#include <functional>
#include <memory>

class UIView;

enum class UIViewAnimationOptions : unsigned {
  None = 0,
  AllowUserInteraction = 1u << 1,
  BeginFromCurrentState = 1u << 2,
  CurveEaseInOut = 0u << 16,
  CurveEaseIn = 1u << 16,
  CurveEaseOut = 2u << 16,
  CurveLinear = 3u << 16,
};
inline UIViewAnimationOptions operator|(UIViewAnimationOptions a, UIViewAnimationOptions b) {
  return UIViewAnimationOptions(unsigned(a) | unsigned(b));
}
inline bool operator&(UIViewAnimationOptions a, UIViewAnimationOptions b) { return (unsigned(a) & unsigned(b)) != 0; }

enum class UIViewAnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

class UIViewAnimation {
public:
  using Animations = std::function<void()>;
  using Completion = std::function<void(bool finished)>;

  UIViewAnimation() = delete;

  static void animateWithDuration(double duration, const Animations& animations, Completion completion = {});
  static void animateWithDuration(double duration, double delay, UIViewAnimationOptions options,
                                  const Animations& animations, Completion completion = {});
  // A spring that comes to rest at the end of the duration; a damping ratio under 1 overshoots.
  static void animateWithDuration(double duration, double delay, double usingSpringWithDamping,
                                  double initialSpringVelocity, UIViewAnimationOptions options,
                                  const Animations& animations, Completion completion = {});
  // Runs the block with animations off, also inside another animations block.
  static void performWithoutAnimation(const Animations& actions);
  // Off, animation blocks apply their changes at once and complete on the next turn of the run loop.
  static bool areAnimationsEnabled();
  static void setAnimationsEnabled(bool enabled);

  // Fraction of the way (0...1, a spring may overshoot) at `t` (0...1) for a curve.
  static double curveValue(UIViewAnimationCurve curve, double t);
  static double springValue(double dampingRatio, double initialVelocity, double t);

  static bool isAnimating(const UIView& view);
  // Ends the view's animations at once: the model values show and the completions run with finished = false.
  static void removeAllAnimations(UIView& view);
  static int runningAnimationCount();
  // Drops every animation without running completions (each test starts from none).
  static void reset(TestResetKey);
};

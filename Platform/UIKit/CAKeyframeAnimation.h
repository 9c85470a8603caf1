#pragma once
// A key-frame animation of a layer's position (the view's centre): the view is drawn at each value in turn at
// its key time, moving linearly in between, for the duration on the run loop's clock; the model is not
// changed, so the view is back where it was when the animation ends. Used for shaking a field sideways.

#include "Foundation/RunLoop.h"
#include "UIGeometry.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class CALayer;
class UIView;

class CAKeyframeAnimation : public std::enable_shared_from_this<CAKeyframeAnimation> {
public:
  // Only "position" moves anything; other key paths are kept for the caller but animate nothing.
  static std::shared_ptr<CAKeyframeAnimation> animationWithKeyPath(const QString& keyPath);
  // The phone's text-field shake: 0.5 s through ten points around `center`, offsets 0, -5, +5, 0, -5, +5, 0,
  // -5, +5, 0, key times 0.1 ... 1.0.
  static std::shared_ptr<CAKeyframeAnimation> shakeAnimation(const CGPoint& center);

  CAKeyframeAnimation(const CAKeyframeAnimation&) = delete;
  CAKeyframeAnimation& operator=(const CAKeyframeAnimation&) = delete;
  ~CAKeyframeAnimation();

  QString keyPath() const { return keyPath_; }
  const std::vector<CGPoint>& values() const { return values_; }
  void setValues(std::vector<CGPoint> values) { values_ = std::move(values); }
  // Fractions of the duration, one per value; empty spaces the values evenly.
  const std::vector<double>& keyTimes() const { return keyTimes_; }
  void setKeyTimes(std::vector<double> keyTimes) { keyTimes_ = std::move(keyTimes); }
  double duration() const { return duration_; }
  void setDuration(double seconds) { duration_ = seconds; }
  double repeatCount() const { return repeatCount_; }
  void setRepeatCount(double count) { repeatCount_ = count; }
  std::function<void(bool finished)> completion() const { return completion_; }
  void setCompletion(std::function<void(bool finished)> completion) { completion_ = std::move(completion); }

  // The position at `fraction` (0 ... 1) of one run.
  CGPoint valueAt(double fraction) const;

  // Starts on the layer's view; an animation already running there under the same key stops first.
  void addToLayer(CALayer& layer, const QString& key = {});
  void addToView(UIView& view, const QString& key = {});
  bool isRunning() const { return view_ != nullptr; }
  void stop();
  // The animation running on a view under a key, if any.
  static std::shared_ptr<CAKeyframeAnimation> animationForKey(const UIView& view, const QString& key);
  static void removeAnimationForKey(const UIView& view, const QString& key);

private:
  explicit CAKeyframeAnimation(const QString& keyPath) : keyPath_(keyPath) {}
  void tick();
  void finish(bool finished);

  QString keyPath_;
  std::vector<CGPoint> values_;
  std::vector<double> keyTimes_;
  double duration_ = 0.25;
  double repeatCount_ = 0;
  std::function<void(bool)> completion_;
  UIView* view_ = nullptr;
  std::weak_ptr<void> viewAlive_;
  QString key_;
  double startTime_ = 0;
  Subscription tickTask_;
};

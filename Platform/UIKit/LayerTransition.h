#pragma once
// The phone's layer transitions (fade, move in, push, reveal, from a side): added to a view's layer, the view's
// picture at that moment stays on screen as a snapshot while the view's new content fades or slides in over the
// duration on the run loop's clock. Add it where the content changes, before or right after the change.

#include "Foundation/RunLoop.h"
#include "UIGeometry.h"
#include "UIViewAnimation.h"

#include <QString>
#include <functional>
#include <memory>

class CALayer;
class UIView;
class UIImageView;

enum class LayerTransitionType { Fade, MoveIn, Push, Reveal };
enum class LayerTransitionSubtype { FromRight, FromLeft, FromTop, FromBottom };

// The phone's string constants, for code that passes them around.
inline const QString kCATransitionFade = QStringLiteral("fade");
inline const QString kCATransitionMoveIn = QStringLiteral("moveIn");
inline const QString kCATransitionPush = QStringLiteral("push");
inline const QString kCATransitionReveal = QStringLiteral("reveal");
inline const QString kCATransitionFromRight = QStringLiteral("fromRight");
inline const QString kCATransitionFromLeft = QStringLiteral("fromLeft");
inline const QString kCATransitionFromTop = QStringLiteral("fromTop");
inline const QString kCATransitionFromBottom = QStringLiteral("fromBottom");

class LayerTransition : public std::enable_shared_from_this<LayerTransition> {
public:
  static std::shared_ptr<LayerTransition> transition(double duration, LayerTransitionType type,
                                                     LayerTransitionSubtype subtype = LayerTransitionSubtype::FromLeft,
                                                     UIViewAnimationCurve curve = UIViewAnimationCurve::EaseInOut);
  // Unknown strings give a fade from the left, the phone's defaults.
  static std::shared_ptr<LayerTransition> transition(double duration, const QString& type, const QString& subtype,
                                                     UIViewAnimationCurve curve = UIViewAnimationCurve::EaseInOut);

  LayerTransition(const LayerTransition&) = delete;
  LayerTransition& operator=(const LayerTransition&) = delete;
  ~LayerTransition();

  double duration() const { return duration_; }
  void setDuration(double seconds) { duration_ = seconds; }
  LayerTransitionType type() const { return type_; }
  LayerTransitionSubtype subtype() const { return subtype_; }
  UIViewAnimationCurve timingFunction() const { return curve_; }
  std::function<void(bool finished)> completion() const { return completion_; }
  void setCompletion(std::function<void(bool finished)> completion) { completion_ = std::move(completion); }

  void addToLayer(CALayer& layer, const QString& key = {});
  void addToView(UIView& view);
  bool isRunning() const { return view_ != nullptr; }
  // The snapshot of the old picture while running.
  std::shared_ptr<UIImageView> snapshotView() const { return snapshot_; }
  void stop();

private:
  LayerTransition(double duration, LayerTransitionType type, LayerTransitionSubtype subtype,
                  UIViewAnimationCurve curve);
  void tick();
  void apply(double progress);
  void finish(bool finished);
  CGPoint sideOffset() const;

  double duration_;
  LayerTransitionType type_;
  LayerTransitionSubtype subtype_;
  UIViewAnimationCurve curve_;
  std::function<void(bool)> completion_;
  UIView* view_ = nullptr;
  std::weak_ptr<void> viewAlive_;
  std::shared_ptr<UIImageView> snapshot_;
  CGPoint snapshotCenter_;
  double startTime_ = 0;
  Subscription tickTask_;
};

using CATransition = LayerTransition;

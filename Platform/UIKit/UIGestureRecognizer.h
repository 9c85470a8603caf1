#pragma once
// The base of gesture recognizers. The window offers each touch to the recognizers of the touched view and its
// ancestors before the view itself; a subclass watches the touches and moves its state. The base keeps the
// phone's rules: a recognizer begins only when its delegate and the views its touches went through, from the
// touched view up to its own, let it (a control keeps its own tap so); one that begins takes the touches from the
// view (cancelsTouchesInView) and from rival recognizers unless a delegate lets them recognize together; one that
// must wait for another to fail holds its recognition until then; actions run on began, changed,
// ended/recognized and cancelled.

#include "UIGeometry.h"
#include "UIResponder.h"
#include "UITouch.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class UIView;
class UIGestureRecognizer;

enum class UIGestureRecognizerState { Possible, Began, Changed, Ended, Cancelled, Failed, Recognized = Ended };

class UIGestureRecognizerDelegate {
public:
  virtual ~UIGestureRecognizerDelegate() = default;
  virtual bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) { return true; }
  virtual bool gestureRecognizerShouldRecognizeSimultaneously(UIGestureRecognizer& recognizer,
                                                              UIGestureRecognizer& otherGestureRecognizer) {
    return false;
  }
  virtual bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer& recognizer, UITouch& touch) { return true; }
};

class UIGestureRecognizer : public std::enable_shared_from_this<UIGestureRecognizer> {
public:
  using Action = std::function<void(UIGestureRecognizer&)>;

  explicit UIGestureRecognizer(Action action = {});
  UIGestureRecognizer(const UIGestureRecognizer&) = delete;
  UIGestureRecognizer& operator=(const UIGestureRecognizer&) = delete;
  virtual ~UIGestureRecognizer();

  void addTarget(Action action);
  void removeAllTargets() { targets_.clear(); }

  UIGestureRecognizerState state() const { return state_; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  UIView* view() const { return view_; }
  bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
  void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
  bool delaysTouchesBegan() const { return delaysTouchesBegan_; }
  void setDelaysTouchesBegan(bool delays) { delaysTouchesBegan_ = delays; }
  bool delaysTouchesEnded() const { return delaysTouchesEnded_; }
  void setDelaysTouchesEnded(bool delays) { delaysTouchesEnded_ = delays; }
  std::shared_ptr<UIGestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::weak_ptr<UIGestureRecognizerDelegate>& delegate) { delegate_ = delegate; }

  // This recognizer recognizes only once `other` has failed; if `other` recognizes, this one fails.
  void requireGestureRecognizerToFail(const std::shared_ptr<UIGestureRecognizer>& other);

  // The centroid of the touches being tracked, in `view`'s coordinates (the window's when null).
  CGPoint locationInView(const UIView* view) const;
  CGPoint locationOfTouch(size_t touchIndex, const UIView* view) const;
  // Touches still down.
  size_t numberOfTouches() const;

  virtual void touchesBegan(const UITouchList& touches, UIEvent* event) {}
  virtual void touchesMoved(const UITouchList& touches, UIEvent* event) {}
  virtual void touchesEnded(const UITouchList& touches, UIEvent* event) {}
  virtual void touchesCancelled(const UITouchList& touches, UIEvent* event) {}
  // Back to Possible once a gesture is over; subclasses clear their own state here.
  virtual void reset() {}
  // Whether a rival that begins on the same touches may fail this one (and this one may fail a rival).
  virtual bool canBePreventedByGestureRecognizer(const UIGestureRecognizer& preventing) const { return true; }
  virtual bool canPreventGestureRecognizer(const UIGestureRecognizer& prevented) const { return true; }
  virtual QString className() const { return QStringLiteral("UIGestureRecognizer"); }

  // The window's side: tracking, delivery and the end of each event.
  void setView(UIView* view);
  void beginTracking(const std::shared_ptr<UITouch>& touch);
  bool isTracking(const UITouch* touch) const;
  bool isActive() const;
  void deliver(UITouchPhase phase, const UITouchList& touches, UIEvent* event);
  // True while any recognizer that delays touchesBegan for `touch` may still recognize.
  static bool delaysBegan(const UITouch& touch);
  static void beginDispatch();
  // Resets every finished recognizer whose touches are all up.
  static void endDispatch();
  // Drops every tracked recognizer (tests).
  static void resetAll();

protected:
  // Subclasses move the state; the base applies the rules above and runs the actions.
  void setState(UIGestureRecognizerState state);
  // The touches this recognizer tracks, in the order they began.
  const UITouchList& trackedTouches() const { return touches_; }
  void ignoreTouch(const std::shared_ptr<UITouch>& touch);

private:
  void transition(UIGestureRecognizerState state);
  bool touchedViewsLetBegin();
  bool waitsForRequiredFailure() const;
  bool preventedByOther() const;
  bool sharesTouchWith(const UIGestureRecognizer& other) const;
  bool canRecognizeWith(UIGestureRecognizer& other);
  void failRivals();
  void takeTouchesFromViews();
  void requiredRecognizerFinished(const UIGestureRecognizer& required);
  void performActions();
  bool allTouchesUp() const;
  void resetInternal();

  UIGestureRecognizerState state_ = UIGestureRecognizerState::Possible;
  bool enabled_ = true;
  UIView* view_ = nullptr;
  bool cancelsTouchesInView_ = true;
  bool delaysTouchesBegan_ = false;
  bool delaysTouchesEnded_ = true;
  std::vector<Action> targets_;
  std::weak_ptr<UIGestureRecognizerDelegate> delegate_;
  std::vector<std::weak_ptr<UIGestureRecognizer>> requiredToFail_;
  UITouchList touches_;
  std::optional<UIGestureRecognizerState> pendingState_;
  CGPoint lastLocation_;
};

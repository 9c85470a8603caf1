#pragma once
// One finger on the screen for the length of its sequence (began ... ended or cancelled). The window records
// the view it began in and the gesture recognizers that see it.

#include "UIGeometry.h"

#include <memory>
#include <vector>

class UIView;
class UIWindow;
class UIGestureRecognizer;

enum class UITouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class UITouch {
public:
  UITouch() = default;
  UITouch(const UITouch&) = delete;
  UITouch& operator=(const UITouch&) = delete;

  UITouchPhase phase() const { return phase_; }
  double timestamp() const { return timestamp_; }
  int tapCount() const { return tapCount_; }
  UIView* view() const;
  UIWindow* window() const;
  std::shared_ptr<UIView> sharedView() const { return view_.lock(); }

  // In `view`'s bounds coordinates; null means the window's.
  CGPoint locationInView(const UIView* view) const;
  CGPoint previousLocationInView(const UIView* view) const;
  CGPoint locationInWindow() const { return location_; }
  // Where the finger landed, in window coordinates: views that see the touch late start from here.
  CGPoint initialLocationInWindow() const { return initialLocation_; }

  std::vector<std::shared_ptr<UIGestureRecognizer>> gestureRecognizers() const;

  // Set by whoever creates touches (the window host, the test driver) and by the window while dispatching.
  void setPhase(UITouchPhase phase) { phase_ = phase; }
  void setTimestamp(double timestamp) { timestamp_ = timestamp; }
  void setTapCount(int count) { tapCount_ = count; }
  // Moves the touch; the old location becomes the previous one.
  void setLocationInWindow(const CGPoint& location);
  void setWindow(const std::shared_ptr<UIWindow>& window);
  void setView(const std::shared_ptr<UIView>& view) { view_ = view; }
  void setGestureRecognizers(std::vector<std::weak_ptr<UIGestureRecognizer>> recognizers) {
    recognizers_ = std::move(recognizers);
  }
  void removeGestureRecognizer(const UIGestureRecognizer* recognizer);

  // Window bookkeeping: touches no longer go to the view once a recognizer took them over.
  bool isDeliveredToView() const { return deliveredToView_; }
  void setDeliveredToView(bool delivered) { deliveredToView_ = delivered; }
  bool isCancelledForView() const { return cancelledForView_; }
  void setCancelledForView(bool cancelled) { cancelledForView_ = cancelled; }

private:
  UITouchPhase phase_ = UITouchPhase::Began;
  double timestamp_ = 0;
  int tapCount_ = 1;
  CGPoint location_;
  CGPoint previousLocation_;
  CGPoint initialLocation_;
  bool located_ = false;
  std::weak_ptr<UIWindow> window_;
  std::weak_ptr<UIView> view_;
  std::vector<std::weak_ptr<UIGestureRecognizer>> recognizers_;
  bool deliveredToView_ = false;
  bool cancelledForView_ = false;
};

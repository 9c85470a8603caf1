#pragma once
// Runs dynamic behaviours for views inside a reference view. Only the snap behaviour is offered: adding one
// starts its spring at once.

#include <memory>
#include <vector>

class UIView;
class UISnapBehavior;

class UIDynamicAnimator {
public:
  explicit UIDynamicAnimator(const std::shared_ptr<UIView>& referenceView);
  UIDynamicAnimator(const UIDynamicAnimator&) = delete;
  UIDynamicAnimator& operator=(const UIDynamicAnimator&) = delete;

  std::shared_ptr<UIView> referenceView() const { return referenceView_.lock(); }
  void addBehavior(const std::shared_ptr<UISnapBehavior>& behavior);
  void removeBehavior(const std::shared_ptr<UISnapBehavior>& behavior);
  void removeAllBehaviors() { behaviors_.clear(); }
  const std::vector<std::shared_ptr<UISnapBehavior>>& behaviors() const { return behaviors_; }
  // True while an item of a behaviour still moves on screen.
  bool isRunning() const;

private:
  std::weak_ptr<UIView> referenceView_;
  std::vector<std::shared_ptr<UISnapBehavior>> behaviors_;
};

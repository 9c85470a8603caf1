/*
 * Keeps a list of snap behaviours and starts each newly added one in the reference view, which is
 * held weakly and may be gone by then.
 */
#include "UIKit/UIDynamicAnimator.h"

#include "UIKit/UISnapBehavior.h"
#include "UIKit/UIView.h"
#include "UIKit/UIViewAnimation.h"

#include <algorithm>

UIDynamicAnimator::UIDynamicAnimator(const std::shared_ptr<UIView>& referenceView) : referenceView_(referenceView) {}

void UIDynamicAnimator::addBehavior(const std::shared_ptr<UISnapBehavior>& behavior) {
  // Null or already listed behaviours are ignored, so adding one twice does not apply it again.
  if (!behavior || std::find(behaviors_.begin(), behaviors_.end(), behavior) != behaviors_.end()) return;
  behaviors_.push_back(behavior);
  behavior->applyInReferenceView(referenceView_.lock().get());
}

void UIDynamicAnimator::removeBehavior(const std::shared_ptr<UISnapBehavior>& behavior) {
  std::erase(behaviors_, behavior);
}

bool UIDynamicAnimator::isRunning() const {
  return std::any_of(behaviors_.begin(), behaviors_.end(), [](const auto& b) {
    auto item = b->item();
    // A behaviour without an item counts as at rest.
    return item && UIViewAnimation::isAnimating(*item);
  });
}

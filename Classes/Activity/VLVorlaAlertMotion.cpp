/*
 * Brings an alert's dimmed view onto the key window and takes it off again. snapIn returns the
 * animator that holds the card's snap, and the caller later hands it to spinOut together with the
 * same view and card.
 */
#include "VLVorlaAlertMotion.h"

#include "UIKit/UIApplication.h"
#include "UIKit/UIDynamicAnimator.h"
#include "UIKit/UISnapBehavior.h"
#include "UIKit/UIViewAnimation.h"
#include "UIKit/UIWindow.h"

#include <numbers>

std::shared_ptr<UIDynamicAnimator> VLVorlaAlertMotion::snapIn(const std::shared_ptr<UIView>& overlay,
                                                              const std::shared_ptr<UIView>& card) {
  auto window = UIApplication::sharedApplication().keyWindow();
  if (!window) return nullptr;
  window->addSubview(overlay);
  auto animator = std::make_shared<UIDynamicAnimator>(overlay);
  // The snap point is worked out once from the view's bounds, so the view needs its final size
  // before this call.
  auto snap = std::make_shared<UISnapBehavior>(card, overlay->bounds().center());
  snap->setDamping(0.7);
  animator->addBehavior(snap);
  return animator;
}

void VLVorlaAlertMotion::spinOut(const std::shared_ptr<UIDynamicAnimator>& animator,
                                 const std::shared_ptr<UIView>& overlay, const std::shared_ptr<UIView>& card,
                                 std::function<void()> removed) {
  // The snap is dropped first, or it would go on steering the card while the exit transform runs.
  if (animator) animator->removeAllBehaviors();
  UIViewAnimation::animateWithDuration(
      kExitSeconds,
      [overlay, card] {
        overlay->setAlpha(0);
        if (card) {
          card->setTransform(CGAffineTransformMakeRotation(0.9 * std::numbers::pi) *
                             CGAffineTransformMakeScale(0.1, 0.1));
        }
      },
      [overlay, removed = std::move(removed)](bool) {
        // The view leaves its superview before `removed` runs, so that callback finds it already
        // gone.
        overlay->removeFromSuperview();
        if (removed) removed();
      });
}

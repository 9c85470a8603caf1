#pragma once
// How the activity alerts come and go: the card snaps to the middle of its dimmed view (damping 0.7), and
// leaves in 0.7 s while the view fades out and the card turns by 0.9 π and shrinks to a tenth; the view is then
// removed from its superview.

#include <functional>
#include <memory>

class UIDynamicAnimator;
class UIView;

class VLVorlaAlertMotion {
public:
  static constexpr double kExitSeconds = 0.7;

  VLVorlaAlertMotion() = delete;

  // Adds `overlay` to the key window; nullptr when there is none.
  static std::shared_ptr<UIDynamicAnimator> snapIn(const std::shared_ptr<UIView>& overlay,
                                                   const std::shared_ptr<UIView>& card);
  static void spinOut(const std::shared_ptr<UIDynamicAnimator>& animator, const std::shared_ptr<UIView>& overlay,
                      const std::shared_ptr<UIView>& card, std::function<void()> removed = {});
};

#pragma once
// The layer transitions of the subscription screen's group pictures, made from the phone's string constants
// (kCATransitionMoveIn, kCATransitionFromTop, ...). The timing is ease-in-ease-out unless the caller names another.

#include "UIKit/LayerTransition.h"

#include <QString>
#include <memory>

class VLDefineCAAnimation {
public:
  VLDefineCAAnimation() = delete;

  static std::shared_ptr<LayerTransition> transition(double duration, const QString& withType,
                                                     const QString& withSubtype,
                                                     UIViewAnimationCurve timing = UIViewAnimationCurve::EaseInOut);
};

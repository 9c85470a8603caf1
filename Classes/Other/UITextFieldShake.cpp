/*
 * Builds a keyframe animation around the field's current centre and adds it to the field.
 */
#include "UITextFieldShake.h"

#include "UIKit/CAKeyframeAnimation.h"
#include "UIKit/UITextField.h"

namespace TextFieldShake {

void shake(UITextField& field) {
  CAKeyframeAnimation::shakeAnimation(field.center())->addToView(field, QStringLiteral("Shark"));
}

}  // namespace TextFieldShake

/*
 * Passes its arguments unchanged to LayerTransition, so that callers share one default timing.
 */
#include "VLDefineCAAnimation.h"

std::shared_ptr<LayerTransition> VLDefineCAAnimation::transition(double duration, const QString& withType,
                                                                 const QString& withSubtype,
                                                                 UIViewAnimationCurve timing) {
  return LayerTransition::transition(duration, withType, withSubtype, timing);
}

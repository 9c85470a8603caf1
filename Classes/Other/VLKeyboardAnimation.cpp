/*
 * Runs a block of view changes with the timing read from a keyboard notification.
 */
#include "VLKeyboardAnimation.h"

#include "Foundation/NotificationCenter.h"
#include "UIKit/Keyboard.h"
#include "UIKit/UIViewAnimation.h"

void VLKeyboardAnimation::animateLikeKeyboard(const Notification& notification, const std::function<void()>& change) {
  const double duration = notification.userInfo.value(UIKeyboardAnimationDurationUserInfoKey).toDouble();
  const int curve = notification.userInfo.value(UIKeyboardAnimationCurveUserInfoKey).toInt();
  // The option holds the curve number from bit 16 up: curve 2 gives 2 << 16 = 131072, while 7 is
  // out of range and takes CurveEaseInOut.
  const auto curveOption =
      curve >= 0 && curve <= 3 ? UIViewAnimationOptions(unsigned(curve) << 16) : UIViewAnimationOptions::CurveEaseInOut;
  UIViewAnimation::animateWithDuration(duration, 0, UIViewAnimationOptions::BeginFromCurrentState | curveOption,
                                       change);
}

#pragma once
// Pinches as two fingers on the glass would: placed `fromDistance` apart on either side of `center` (window
// coordinates), moved in `steps` steps over `duration` seconds of the run loop's clock to `toDistance`, then
// lifted, all through the window's event path.

#include "UIKit/UIGeometry.h"

class UIWindow;

class PinchDriver {
public:
  PinchDriver() = delete;

  static void pinch(UIWindow& window, const CGPoint& center, double fromDistance, double toDistance, int steps = 8,
                    double duration = 0.3);
};

#pragma once
// Grows the picture of a tapped image view from where it sits to the screen's width, centred on a black
// background that darkens to opaque; a tap on the background sends it back. The avatar viewer and the image zoom
// are built on it, each keeping its own remembered rectangle.

#include "UIKit/UIGestureRecognizer.h"
#include "UIKit/UIGeometry.h"

#include <memory>

class UIImageView;

class FullScreenImageZoom {
public:
  FullScreenImageZoom() = delete;

  // Nothing happens without a picture (or with an empty one) or without a key window. `keptFrame` receives the
  // view's rectangle in window coordinates; `hide` runs on a tap on the background.
  static void show(const std::shared_ptr<UIImageView>& imageView, double backgroundAlpha, CGRect& keptFrame,
                   UIGestureRecognizer::Action hide);
  // `tap` is the background's tap recognizer; the picture goes back to `keptFrame` and the background away.
  static void hide(UIGestureRecognizer& tap, const CGRect& keptFrame);

  static constexpr qint64 kImageTag = 1;
  static constexpr double kDuration = 0.3;
};

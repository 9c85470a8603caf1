#pragma once
// A simple zoom of one tapped image view: its picture grows to the screen's width over a dark background that
// turns black, and a tap on the background sends it back.

#include "UIKit/UIGeometry.h"

#include <memory>

class UIImageView;
class UIGestureRecognizer;

class VLZoomImage {
public:
  VLZoomImage() = delete;

  static void showImage(const std::shared_ptr<UIImageView>& imageView);
  // `tap` is the background's tap recognizer.
  static void hideImage(UIGestureRecognizer& tap);
  // The tapped view's rectangle in window coordinates at the last showImage.
  static CGRect oldFrame();
};

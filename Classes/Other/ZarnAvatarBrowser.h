#pragma once
// A full-screen viewer for an avatar: the picture grows from where it sits to the screen's width on a black
// background, and a tap sends it back.

#include "UIKit/UIGeometry.h"

#include <memory>

class UIImageView;
class UIGestureRecognizer;

class ZarnAvatarBrowser {
public:
  ZarnAvatarBrowser() = delete;

  static void showImage(const std::shared_ptr<UIImageView>& avatarImageView);
  static void hideImage(UIGestureRecognizer& tap);
  // The avatar's rectangle in window coordinates at the last showImage.
  static CGRect oldFrame();
};

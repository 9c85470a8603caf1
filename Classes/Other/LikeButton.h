#pragma once
// A like button that carries its row, its state and a count.

#include "UIKit/NSIndexPath.h"
#include "UIKit/UIButton.h"

#include <atomic>

class LikeButton : public UIButton {
public:
  using UIButton::UIButton;

  // Kept for callers of the toolbox; it changes nothing.
  void setCustomTitle() {}

  std::atomic<bool> isLiked = false;
  NSIndexPath indexPath;
  std::atomic<int> Count = 0;
};

#pragma once
// A praise (or add) button that carries its row and a count.

#include "UIKit/NSIndexPath.h"
#include "UIKit/UIButton.h"

class VLThumpButton : public UIButton {
public:
  using UIButton::UIButton;

  NSIndexPath indexPath;
  int count = 0;
};

#pragma once
// A button that carries the row it sits in, so that one action serves every row of a list.

#include "UIKit/NSIndexPath.h"
#include "UIKit/UIButton.h"

#include <memory>

class UIButtonWithIndexPath : public UIButton {
public:
  using UIButton::UIButton;

  NSIndexPath indexPath;
  std::weak_ptr<void> delegate;
  // The pin-to-top state the subject channel reads and clears.
  bool whetherTotTop = false;
  qint64 index = 0;
};

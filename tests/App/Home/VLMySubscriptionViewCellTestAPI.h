#pragma once
// Reaches the long press that starts editing of VLMySubscriptionViewCell, which only tests look at.

#include "Home/VLMySubscriptionViewCell.h"

#include <memory>

class VLMySubscriptionViewCellTestAPI {
public:
  static std::shared_ptr<UILongPressGestureRecognizer> longPress(const VLMySubscriptionViewCell& owner) {
    return owner.longPress();
  }
};

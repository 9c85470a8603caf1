#pragma once
// Reaches the picture and text shown without subscriptions of VLMySubcriptionViewController, which only tests look at.

#include "Home/VLMySubcriptionViewController.h"

#include <memory>

class VLMySubcriptionViewControllerTestAPI {
public:
  static std::shared_ptr<UIImageView> noSubscribeImageView(const VLMySubcriptionViewController& owner) {
    return owner.noSubscribeImageView();
  }
  static std::shared_ptr<UILabel> noSubscribeLabel(const VLMySubcriptionViewController& owner) {
    return owner.noSubscribeLabel();
  }
};

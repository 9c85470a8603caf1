#pragma once
// Reaches the cycling check-in's form, which only tests look at.

#include "Activity/VLVorlaMyCyclingViewController.h"

#include <memory>

class VLVorlaMyCyclingViewControllerTestAPI {
public:
  static std::shared_ptr<VLVorlaMyCyclingView> cyclingView(const VLVorlaMyCyclingViewController& owner) {
    return owner.cyclingView();
  }
};

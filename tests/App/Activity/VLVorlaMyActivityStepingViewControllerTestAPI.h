#pragma once
// Reaches the stepping screen's rolling digits, which only tests look at.

#include "Activity/VLVorlaMyActivityStepingViewController.h"

#include <memory>

class VLVorlaMyActivityStepingViewControllerTestAPI {
public:
  static std::shared_ptr<VorlaMyActivityScrollNumView> scrollNumView(
      const VLVorlaMyActivityStepingViewController& owner) {
    return owner.scrollNumView();
  }
};

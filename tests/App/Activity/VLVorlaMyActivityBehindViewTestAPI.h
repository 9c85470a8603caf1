#pragma once
// Reaches the run card's step count and its distance, step and calorie figures, which only tests look at.

#include "Activity/VLVorlaMyActivityBehindView.h"

#include <memory>

class VLVorlaMyActivityBehindViewTestAPI {
public:
  static std::shared_ptr<UILabel> stepCountLabel(const VLVorlaMyActivityBehindView& owner) {
    return owner.stepCountLabel();
  }
  static std::shared_ptr<VLVorlaMyActivityBehindMSCView> mscView(const VLVorlaMyActivityBehindView& owner) {
    return owner.mscView();
  }
};

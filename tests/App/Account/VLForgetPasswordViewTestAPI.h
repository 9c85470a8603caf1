#pragma once
// Reaches the forgotten-password form's next button, which only tests look at.

#include "Account/VLForgetPasswordView.h"

#include <memory>

class VLForgetPasswordViewTestAPI {
public:
  static std::shared_ptr<VLCustomButton> nextButton(const VLForgetPasswordView& owner) { return owner.nextButton(); }
};

#pragma once
// Reaches the new-password form's confirm button, which only tests look at.

#include "Account/VLSetNewPasswordView.h"

#include <memory>

class VLSetNewPasswordViewTestAPI {
public:
  static std::shared_ptr<VLCustomButton> confirmButton(const VLSetNewPasswordView& owner) {
    return owner.confirmButton();
  }
};

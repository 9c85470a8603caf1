#pragma once
// Reaches the registration form's login link, which only tests look at.

#include "Account/VLRegisterView.h"

#include <memory>

class VLRegisterViewTestAPI {
public:
  static std::shared_ptr<VLCustomButton> loginLink(const VLRegisterView& owner) { return owner.loginLink(); }
};

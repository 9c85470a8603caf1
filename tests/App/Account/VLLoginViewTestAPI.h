#pragma once
// Reaches the login form's button, which only tests look at.

#include "Account/VLLoginView.h"

#include <memory>

class VLLoginViewTestAPI {
public:
  static std::shared_ptr<VLCustomButton> loginButton(const VLLoginView& owner) { return owner.loginButton(); }
};

/*
 * Passes on the form pointers that a login screen returns from its own accessors, keeping no state
 * of its own.
 */
#pragma once
// Reaches the login screen's login, registration, forgotten-password, new-password, profile and landing forms, which only tests look at.

#include "Account/VL_RegisterAndLoginViewController.h"

#include <memory>

class VL_RegisterAndLoginViewControllerTestAPI {
public:
  // The owner is const but the form behind the pointer is not, so a test may change it: the school
  // search test calls nextStepDone() on the registration form and later reads the chosen school
  // from it.
  static std::shared_ptr<VLLoginView> loginView(const VL_RegisterAndLoginViewController& owner) {
    return owner.loginView();
  }
  static std::shared_ptr<VLRegisterView> registerView(const VL_RegisterAndLoginViewController& owner) {
    return owner.registerView();
  }
  static std::shared_ptr<VLForgetPasswordView> forgetPasswordView(const VL_RegisterAndLoginViewController& owner) {
    return owner.forgetPasswordView();
  }
  static std::shared_ptr<VLSetNewPasswordView> setNewPasswordView(const VL_RegisterAndLoginViewController& owner) {
    return owner.setNewPasswordView();
  }
  static std::shared_ptr<VLPersonInfoSetView> personInfoSetView(const VL_RegisterAndLoginViewController& owner) {
    return owner.personInfoSetView();
  }
  static std::shared_ptr<VLRegisterAndLoginView> registerAndLoginView(const VL_RegisterAndLoginViewController& owner) {
    return owner.registerAndLoginView();
  }
};

#pragma once
// Reaches the school search's prompt, which only tests look at.

#include "Account/VLSchoolLocationViewController.h"

#include <memory>

class VLSchoolLocationViewControllerTestAPI {
public:
  static std::shared_ptr<UILabel> promptLabel(const VLSchoolLocationViewController& owner) {
    return owner.promptLabel();
  }
};

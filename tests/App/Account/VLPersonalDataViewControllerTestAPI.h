#pragma once
// Reaches the personal data screen's school label and year picker, which only tests look at.

#include "Account/VLPersonalDataViewController.h"

#include <memory>

class VLPersonalDataViewControllerTestAPI {
public:
  static std::shared_ptr<UILabel> schoollable(const VLPersonalDataViewController& owner) { return owner.schoollable(); }
  static std::shared_ptr<UIPickerView> yearPickerView(const VLPersonalDataViewController& owner) {
    return owner.yearPickerView();
  }
};

#pragma once
// Reaches the activity detail's sign-up button and body-data form, which only tests look at.

#include "Activity/VLVorlaAddActivityDetailViewController.h"

#include <memory>

class VLVorlaAddActivityDetailViewControllerTestAPI {
public:
  static std::shared_ptr<UIButton> participantButton(const VLVorlaAddActivityDetailViewController& owner) {
    return owner.participantButton();
  }
  static std::shared_ptr<VLVorlaAddPersonInfoView> personInfoView(const VLVorlaAddActivityDetailViewController& owner) {
    return owner.personInfoView();
  }
};

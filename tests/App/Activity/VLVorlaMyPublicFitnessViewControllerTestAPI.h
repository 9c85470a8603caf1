#pragma once
// Reaches the plank overlay, which only tests look at.

#include "Activity/VLVorlaMyPublicFitnessViewController.h"

#include <memory>

class VLVorlaMyPublicFitnessViewControllerTestAPI {
public:
  static std::shared_ptr<VLVorlaMyPublicPlankView> plankView(const VLVorlaMyPublicFitnessViewController& owner) {
    return owner.plankView();
  }
};

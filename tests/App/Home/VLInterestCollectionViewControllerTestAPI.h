#pragma once
// Reaches the cascade layout of VLInterestCollectionViewController, which only tests look at.

#include "Home/VLInterestCollectionViewController.h"

#include <memory>

class VLInterestCollectionViewControllerTestAPI {
public:
  static std::shared_ptr<CascadeFlowLayout> cascadeLayout(const VLInterestCollectionViewController& owner) {
    return owner.cascadeLayout();
  }
};

#pragma once
// Reaches the rule under a section of VLMyCollectionReusableView, which only tests look at.

#include "Home/VLMyCollectionReusableView.h"

#include <memory>

class VLMyCollectionReusableViewTestAPI {
public:
  static std::shared_ptr<UIView> borderView(const VLMyCollectionReusableView& owner) { return owner.borderView(); }
};

#pragma once
// Reaches the feedback form's "add a picture" tile, which only tests look at.

#include "Mine/VLFeedBackViewController.h"

#include <memory>

class VLFeedBackViewControllerTestAPI {
public:
  static std::shared_ptr<UIButton> addTile(const VLFeedBackViewController& form) { return form.addTile(); }
};

#pragma once
// Reaches the sex chooser's table, which only tests look at.

#include "Account/VLPersonalSexChooseViewController.h"

#include <memory>

class VLPersonalSexChooseViewControllerTestAPI {
public:
  static std::shared_ptr<UITableView> sexChooseTableview(const VLPersonalSexChooseViewController& owner) {
    return owner.sexChooseTableview();
  }
};

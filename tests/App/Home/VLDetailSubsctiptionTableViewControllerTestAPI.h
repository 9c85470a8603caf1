#pragma once
// Reaches the left column of VLDetailSubsctiptionTableViewController, which only tests look at.

#include "Home/VLDetailSubsctiptionTableViewController.h"

#include <memory>

class VLDetailSubsctiptionTableViewControllerTestAPI {
public:
  static std::shared_ptr<UITableView> leftTableView(const VLDetailSubsctiptionTableViewController& owner) {
    return owner.leftTableView();
  }
};

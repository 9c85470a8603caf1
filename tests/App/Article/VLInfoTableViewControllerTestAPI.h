#pragma once
// Reaches the article page's body-height step without a document of that height.

#include "Article/VLInfoTableViewController.h"

class VLInfoTableViewControllerTestAPI {
public:
  static void applyBodyHeight(VLInfoTableViewController& page, double height) { page.applyBodyHeight(height); }
};

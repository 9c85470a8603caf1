#pragma once
// Reaches the article page's web pane: its body-height step without a document of that height, and its
// navigation decisions.

#include "Article/VLInfoTableViewController.h"

class VLInfoTableViewControllerTestAPI {
public:
  static void applyBodyHeight(VLInfoTableViewController& page, double height) {
    page.webPane_->applyBodyHeight(height);
  }
  static bool shouldStartLoad(VLInfoTableViewController& page, const QUrl& request) {
    return page.webPane_->shouldStartLoadWithRequest(*page.webview(), request, UIWebViewNavigationType::Other);
  }
};

#pragma once
// The community search: a field in the navigation bar, a sideways row of the users found (with a last "更多"
// tile) over the posts found, which behave as in every community list. An embedder makes it with its plain
// constructor, pushes it and may set dismissBlock, which "取消" runs (nothing happens without one).

#include "Community/Feeds/TaviFeedTableViewController.h"

#include <functional>

class TaviSearchViewController : public TaviFeedTableViewController {
public:
  using DismissBlock = std::function<void()>;

  const DismissBlock& dismissBlock() const { return dismissBlock_; }
  void setDismissBlock(DismissBlock block) { dismissBlock_ = std::move(block); }

  // "取消".
  void goBack();

  // UIViewController:
  QString className() const override { return QStringLiteral("TaviSearchViewController"); }

private:
  DismissBlock dismissBlock_;
};

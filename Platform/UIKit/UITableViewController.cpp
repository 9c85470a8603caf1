/*
 * Builds the controller's table on demand, makes the controller its data source and delegate, and
 * loads or deselects its rows as the screen is about to appear.
 */
#include "UITableViewController.h"

#include "UIScreen.h"

UITableViewController::UITableViewController(UITableViewStyle style) : style_(style) {}

UITableViewController::~UITableViewController() = default;

void UITableViewController::loadView() {
  auto table = std::make_shared<UITableView>(UIScreen::mainScreen().bounds(), style_);
  auto self = std::static_pointer_cast<UITableViewController>(sharedController());
  table->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
  table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
  setTableView(table);
}

std::shared_ptr<UITableView> UITableViewController::tableView() {
  view();
  return tableView_;
}

void UITableViewController::setTableView(const std::shared_ptr<UITableView>& tableView) {
  // A table swapped in while the screen shows takes the old one's place.
  UIView* old = viewIfLoaded();
  UIView* parent = old ? old->superview() : nullptr;
  // Without a loaded view, as when loadView makes the first table, parent is null and only the
  // assignments below run.
  if (parent && tableView && old != tableView.get()) {
    // The new table goes in before the old one leaves, because the old one marks the place among
    // its siblings.
    parent->insertSubviewAbove(tableView, old);
    old->removeFromSuperview();
  }
  tableView_ = tableView;
  setView(tableView);
}

void UITableViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  auto table = tableView();
  if (!table) return;
  // The first appearance loads the data and skips deselection; later ones do not reload.
  if (!appearedOnce_) {
    appearedOnce_ = true;
    table->reloadData();
  } else if (clearsSelectionOnViewWillAppear_) {
    for (const NSIndexPath& path : table->indexPathsForSelectedRows()) table->deselectRowAtIndexPath(path, animated);
  }
}

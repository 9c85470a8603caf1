#pragma once
// A screen that is one table: its view is the table, made in loadView with the screen's bounds and the style
// given at creation, and the controller is the table's data source and delegate. Subclasses answer the data
// source and delegate calls. The first time the table is about to appear it loads its data; each time it is
// about to appear it deselects its selected rows unless clearsSelectionOnViewWillAppear is off.

#include "UITableView.h"
#include "UIViewController.h"

#include <memory>

class UITableViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
  explicit UITableViewController(UITableViewStyle style = UITableViewStyle::Plain);
  ~UITableViewController() override;

  UITableViewStyle style() const { return style_; }
  // The view, loaded on first access.
  std::shared_ptr<UITableView> tableView();
  // Replaces the table, and the view with it; a screen that swaps in its own table wires it up itself.
  void setTableView(const std::shared_ptr<UITableView>& tableView);

  bool clearsSelectionOnViewWillAppear() const { return clearsSelectionOnViewWillAppear_; }
  void setClearsSelectionOnViewWillAppear(bool clears) { clearsSelectionOnViewWillAppear_ = clears; }

  // UIViewController:
  void loadView() override;
  void viewWillAppear(bool animated) override;
  QString className() const override { return QStringLiteral("UITableViewController"); }

  // UITableViewDataSource: an empty table until a subclass says otherwise.
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override { return 0; }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView,
                                                         const NSIndexPath& indexPath) override {
    return nullptr;
  }

private:
  UITableViewStyle style_;
  std::shared_ptr<UITableView> tableView_;
  bool clearsSelectionOnViewWillAppear_ = true;
  bool appearedOnce_ = false;
};

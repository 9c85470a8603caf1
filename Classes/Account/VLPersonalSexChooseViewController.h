#pragma once
// The sex chooser "性别", pushed from the personal data screen: "男" and "女", the one being edited (`userSex` of
// the app-state record) checked. A tap takes the row's value into `userSex` and raises `sexchangeBool`; the value
// already there clears the flag instead. Either way the chooser closes; back changes nothing.

#include "UIKit/UITableViewDataSource.h"
#include "UIKit/UITableViewDelegate.h"
#include "UIKit/UIViewController.h"

#include <memory>

class UIButton;
class UITableView;

class VLPersonalSexChooseViewController : public UIViewController,
                                          public UITableViewDataSource,
                                          public UITableViewDelegate {
public:
  std::shared_ptr<UIButton> backButton() const { return backButton_; }

  void popPersonal();

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  QString className() const override { return QStringLiteral("VLPersonalSexChooseViewController"); }

  // UITableViewDataSource, UITableViewDelegate:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
  friend class VLPersonalSexChooseViewControllerTestAPI;
  std::shared_ptr<UITableView> sexChooseTableview() const { return sexChooseTableview_; }
  std::shared_ptr<UITableView> sexChooseTableview_;
  std::shared_ptr<UIButton> backButton_;
};

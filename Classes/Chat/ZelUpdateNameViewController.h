#pragma once
// "讨论组名称": one field with the discussion's name, the keyboard up. "保存" asks the messaging kit to rename the
// discussion `targetId`; only when the kit accepts is the new name handed to `setDisplayTextCompletion` and the
// screen left. A refusal keeps the screen and says so in a toast; an empty name is refused at once with a toast
// and the alert "请输入讨论组名称!" (a name of spaces is a name). Back leaves without a word to the opener.

#include "UIKit/UITableViewController.h"
#include "UIKit/UITextField.h"
#include "UIKit/UITextFieldDelegate.h"

#include <functional>

class ZelUpdateNameViewController : public UITableViewController, public UITextFieldDelegate {
public:
  static inline const QString kEmptyName = QStringLiteral("请输入讨论组名称!");
  static inline const QString kRenameRefused = QStringLiteral("修改失败，请稍后再试");
  static constexpr double kRowHeight = 45;
  static constexpr double kFieldInset = 10;

  ZelUpdateNameViewController();

  void setTargetId(const QString& targetId) { targetId_ = targetId; }
  void setDisplayText(const QString& text) { displayText_ = text; }
  void setDisplayTextCompletion(std::function<void(const QString& name)> completion) {
    setDisplayTextCompletion_ = std::move(completion);
  }
  const std::shared_ptr<UITextField>& tfName() const { return tfName_; }

  void backBarButtonItemClicked();
  void rightBarButtonItemClicked();

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("ZelUpdateNameViewController"); }

  // UITableViewDataSource:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override { return 1; }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override {
    return kRowHeight;
  }

private:
  std::shared_ptr<UITextField> tfName_ = std::make_shared<UITextField>();
  QString targetId_;
  QString displayText_;
  std::function<void(const QString& name)> setDisplayTextCompletion_;
};

#pragma once
// The nickname editor "昵称", pushed from the personal data screen. It starts with the nickname being edited
// (`userName` of the app-state record) and keeps it to 50 UTF-16 units, never cutting a surrogate pair; while a
// pinyin composition is open the text is neither cut nor counted. "确定" with a non-empty text leaves it in
// `userName` with `namechangeBool` raised for the personal data screen to save; an empty text says "不能为空".
// Back changes nothing. It never talks to the server.

#include "UIKit/UITableViewDataSource.h"
#include "UIKit/UITableViewDelegate.h"
#include "UIKit/UIViewController.h"

#include "Foundation/Subscription.h"

#include <memory>

class UIButton;
class UILabel;
class UITableView;
class UITextField;

class VLChangeNameViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
  static constexpr int kNameLimit = 50;

  // `text` cut to the limit, one unit shorter where the cut would split a surrogate pair.
  static QString limitedName(const QString& text);

  std::shared_ptr<UITextField> nameTextField() const { return nameTextField_; }
  std::shared_ptr<UILabel> countLabel() const { return countLabel_; }
  std::shared_ptr<UIButton> backButton() const { return backButton_; }

  void saveChanges();
  void popPersonal();
  void textFiledEditChanged();

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("VLChangeNameViewController"); }

  // UITableViewDataSource, UITableViewDelegate:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
  void updateCount();

  std::shared_ptr<UITableView> nameEditTableview_;
  std::shared_ptr<UITextField> nameTextField_;
  std::shared_ptr<UILabel> countLabel_;
  std::shared_ptr<UIButton> backButton_;
  Subscription textChanges_;
};

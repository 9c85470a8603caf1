#pragma once
// The school picker: the user types part of a school's name and taps one of the matching schools. Each change of
// the typed text sends one search with the text as one path segment; only the answer to the newest search is
// shown, and an emptied text empties the list at once. Choosing writes the school's name into `userSchool` of
// the session record, raises `schoolchangeBool` of the app-state record and closes the picker; opened from
// registration (`registerEnter`), the flag is lowered again when the picker goes, so that a school chosen while
// registering never counts as a change of the personal data. The back button closes it without a choice.

#include "UIKit/NSIndexPath.h"
#include "UIKit/UITableViewDataSource.h"
#include "UIKit/UITableViewDelegate.h"
#include "UIKit/UITextViewDelegate.h"
#include "UIKit/UIViewController.h"

#include "Foundation/Subscription.h"
#include "Other/VLRequestSender.h"

#include <memory>
#include <optional>

class UILabel;
class UINavigationBar;
class UIButton;
class UITableView;
class UITapGestureRecognizer;
class VLSchoolLocationAllData;
class VLSchoolLocationHeadView;
class VLSchoolLocationModel;

class VLSchoolLocationViewController : public UIViewController,
                                       public UITableViewDataSource,
                                       public UITableViewDelegate,
                                       public UITextViewDelegate {
public:
  static constexpr double kRowHeight = 40;

  bool registerEnter() const { return registerEnter_; }
  void setRegisterEnter(bool registerEnter) { registerEnter_ = registerEnter; }

  std::shared_ptr<VLSchoolLocationHeadView> headView() const { return headView_; }
  std::shared_ptr<UITableView> tableView() const { return tableView_; }
  std::shared_ptr<UIButton> backButton() const { return backButton_; }
  const QList<std::shared_ptr<VLSchoolLocationModel>>& schools() const { return schools_; }

  // Sends the search for the text view's current text.
  void locationRequest();
  // Closes the picker.
  void popPersonal();

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("VLSchoolLocationViewController"); }

  // UITableViewDataSource, UITableViewDelegate:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void scrollViewWillBeginDragging(UIScrollView& scrollView) override;

  // UITextViewDelegate:
  void textViewDidChange(UITextView& textView) override;

private:
  friend class VLSchoolLocationViewControllerTestAPI;
  std::shared_ptr<UILabel> promptLabel() const { return promptLabel_; }
  void buildList();
  void locationResult();
  void endTextEditing();

  bool registerEnter_ = false;
  std::shared_ptr<UINavigationBar> navigationBar_;
  std::shared_ptr<UIButton> backButton_;
  std::shared_ptr<VLSchoolLocationHeadView> headView_;
  std::shared_ptr<UILabel> promptLabel_;
  std::shared_ptr<UITableView> tableView_;
  std::shared_ptr<VLSchoolLocationAllData> allData_;
  QList<std::shared_ptr<VLSchoolLocationModel>> schools_;
  std::optional<NSIndexPath> selectedRow_;
  std::shared_ptr<UITapGestureRecognizer> tap_;
  Subscription keyboardShow_;
  Subscription keyboardHide_;
  // The newest search; an answer to an older one is dropped.
  quint64 lastSearch_ = 0;
  VLRequestSender requests_{this};
};

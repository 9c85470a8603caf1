#pragma once
// "意见反馈": the five kinds of feedback in sections of 3, 1 and 1 rows. A tap pushes the form for that kind.
// Needs no login. Each time it will appear it begins its five page views and ends them when it goes away.

#include "UIKit/UITableView.h"
#include "UIKit/UIViewController.h"

#include <QString>
#include <QStringList>
#include <memory>

class VLMainFeedBackViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
  struct Kind {
    QString title;
    qint32 feedbackType = 0;
    QString tapEvent;
    QString submitEvent;
  };

  // The kind of a menu row; feedbackType 0 for none.
  static Kind kindAt(const NSIndexPath& indexPath);
  // The kind whose feedbackType is `type`; feedbackType 0 for none.
  static Kind kindOfType(qint32 type);

  std::shared_ptr<UITableView> tableView() const { return tableView_; }

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("VLMainFeedBackViewController"); }

  // UITableViewDataSource:
  qint64 numberOfSectionsInTableView(UITableView& tableView) override { return 3; }
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override { return section == 0 ? 3 : 1; }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, qint64 section) override {
    return section == 0 ? 27 : 10;
  }
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
  std::shared_ptr<UITableView> tableView_;
};

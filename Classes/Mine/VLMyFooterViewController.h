#pragma once
// "足迹", the browsing history: every row of the local "Footer" table, newest first, read once when the view
// loads; no request is sent. A row opens its article. In edit mode rows are ticked (one by one or all) and
// deleted from the list at once; their table rows are deleted by page id when the screen goes away, and the
// pending deletes are then forgotten, so that a page visited again keeps its new row.

#include "VLMyCollectionDeleteViewDelegate.h"
#include "VLMarkedRows.h"

#include "Foundation/Subscription.h"
#include "UIKit/UITableView.h"
#include "UIKit/UIViewController.h"

#include <QList>
#include <memory>

class UILabel;
class VLMyCollectionDataModel;
class VLMyCollectionDeleteView;

class VLMyFooterViewController : public UIViewController,
                                 public UITableViewDataSource,
                                 public UITableViewDelegate,
                                 public VLMyCollectionDeleteViewDelegate {
public:
  using Item = myCollectionItem;
  using Entry = std::shared_ptr<VLMyCollectionDataModel>;

  static constexpr CGFloat kRowHeight = 85;
  static constexpr double kEditSeconds = 0.3;

  ~VLMyFooterViewController() override;

  // The entries of Documents/"Footer.sqlite", newest first; none when it cannot be read.
  static QList<Entry> readFooter();
  // Deletes the rows of these pages; returns the entries whose delete failed (all of them when the file cannot be
  // opened).
  static QList<Entry> deleteFromFooter(const QList<Entry>& entries);

  const QList<Entry>& rows() const { return rows_; }
  const QList<Item>& checkFlags() const { return marks_.items(); }
  const QList<Entry>& pendingDeletes() const { return pendingDeletes_; }
  bool isEditMode() const { return editing_; }
  std::shared_ptr<UITableView> tableView() const { return tableView_; }
  std::shared_ptr<UILabel> footerLabel() const { return footerLabel_; }
  std::shared_ptr<VLMyCollectionDeleteView> deleteView() const { return deleteView_; }

  // Toggles edit mode whatever the arguments say (the right bar button).
  void setEditing(bool editing, bool animated);
  void popMyFooter();
  void DidChangeStatusBarFrame();

  // VLMyCollectionDeleteViewDelegate:
  void allDelelte() override;
  void deleteCollect() override;

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  QString className() const override { return QStringLiteral("VLMyFooterViewController"); }

  // UITableViewDataSource:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override { return rows_.size(); }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override {
    return kRowHeight;
  }
  UITableViewCellEditingStyle editingStyleForRowAtIndexPath(UITableView& tableView,
                                                            const NSIndexPath& indexPath) override {
    return UITableViewCellEditingStyle::None;
  }
  void willDisplayCell(UITableView& tableView, UITableViewCell& cell, const NSIndexPath& indexPath) override;
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
  void addNavigationItems();
  void addTable();
  void footerInit();
  void toggleRow(qint64 row);
  void showMark(qint64 row);
  void openArticle(qint64 row);

  QList<Entry> rows_;
  VLMarkedRows marks_;
  QList<Entry> pendingDeletes_;
  bool editing_ = false;
  std::shared_ptr<UITableView> tableView_;
  std::shared_ptr<UILabel> footerLabel_;
  std::shared_ptr<VLMyCollectionDeleteView> deleteView_;
  Subscription statusBarSubscription_;
};

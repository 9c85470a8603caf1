#pragma once
// "收藏", the user's collected articles. Logged in, the rows come page by page from the server, with a category
// panel built from the server's per-category counts; logged out, they are the local "Collection" table, newest
// first, grouped by second-level category on the phone. A row opens its article. The tool bar switches edit mode
// (marking rows, select all, delete) and opens the panel.
//
// Deleting: logged in, one request names the marked collections, and their page ids leave the session's
// collected list only once the server accepted; nothing marked sends nothing. Logged out, the rows go from the
// table in one opened file and the list is read again once. An article un-collected on the article page opened
// from here loses its row when the user comes back ("REFRESH_COLLECT").

#include "VLMyCollectionAllDataModel.h"
#include "VLMyCollectionDeleteViewDelegate.h"
#include "VLMyCollectionSecondTypeSelectViewDelegate.h"
#include "VLMyCollentBottomViewDelegate.h"
#include "VLMarkedRows.h"

#include "Foundation/Subscription.h"
#include "UIKit/UITableView.h"
#include "UIKit/UIViewController.h"

#include <QList>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class RefreshFooter;
class UILabel;
class VLMyCollectBottomView;
class VLMyCollectionDataModel;
class VLMyCollectionDeleteView;
class VLMyCollectionSecondTypeSelectView;

class VLMyCollectionViewController : public UIViewController,
                                     public UITableViewDataSource,
                                     public UITableViewDelegate,
                                     public VLMyCollentBottomViewDelegate,
                                     public VLMyCollectionDeleteViewDelegate,
                                     public VLMyCollectionSecondTypeSelectViewDelegate {
public:
  using Entry = std::shared_ptr<VLMyCollectionDataModel>;
  // The local rows of one second-level category, in list order.
  struct Group {
    qint64 ID = 0;
    QList<Entry> rows;
  };

  static constexpr qint64 kCategoryTableTag = 99;
  static constexpr double kSlideSeconds = 0.3;
  static inline const QColor kAccent = QColor(245, 184, 0);

  // The rows of Documents/"Footer.sqlite" table "Collection", newest first.
  static QList<Entry> readCollection();
  // The local groups, in order of first appearance.
  static QList<Group> grouped(const QList<Entry>& rows);

  const QList<Entry>& dataSourceArray() const { return dataSourceArray_; }
  const QList<myCollectionItem>& myCollectionItems() const { return marks_.items(); }
  const QStringList& categoryLabels() const { return selectViewSecondTypeDataArray_; }
  const QList<Group>& typeStructArray() const { return typeStructArray_; }
  qint32 allcount() const { return allcount_; }
  qint64 pageNumber() const { return pageNumber_; }
  bool isDelete() const { return isDelete_; }
  std::shared_ptr<UITableView> tableView() const { return tableView_; }
  std::shared_ptr<UITableView> selectTableView() const { return selectTableView_; }
  std::shared_ptr<VLMyCollectBottomView> underView() const { return underView_; }
  std::shared_ptr<VLMyCollectionDeleteView> deleteView() const { return deleteView_; }
  std::shared_ptr<VLMyCollectionSecondTypeSelectView> selectView() const { return selectView_; }

  void refreshCollect();
  void CancelCollect(qint64 row) { cancelPath_ = row; }
  void refreshFormCancelCollect(qint64 uncollectedPageId);
  void unloginedcollect();
  void loginedcollect();
  void loadMoreTypeData();
  void cancelCollection();
  void loginedcollectWithSecondType(qint64 secondType);
  void chooseCategory(qint64 row);
  void popMyCollection();
  void DidChangeStatusBarFrame();

  // VLMyCollentBottomViewDelegate:
  void beginDelete() override;
  void beginSelect() override;
  // VLMyCollectionDeleteViewDelegate:
  void allDelelte() override;
  void deleteCollect() override;
  // VLMyCollectionSecondTypeSelectViewDelegate:
  void showAll() override;

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void viewDidLayoutSubviews() override { DidChangeStatusBarFrame(); }
  QString className() const override { return QStringLiteral("VLMyCollectionViewController"); }

  // UITableViewDataSource (both tables):
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  UITableViewCellEditingStyle editingStyleForRowAtIndexPath(UITableView& tableView,
                                                            const NSIndexPath& indexPath) override {
    return UITableViewCellEditingStyle::None;
  }
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
  void addNavigationItem();
  void addUnderCollectionView();
  void addArticleTable();
  void addBottomDeleteView();
  void addRightSeleteView();
  void setCellNoChecked() { marks_.reset(dataSourceArray_.size()); }
  void setAllDeleteOrCancelAllDelete();
  void markRow(qint64 row);
  void showMark(qint64 row);
  void openArticle(qint64 row);
  void loginedDelete();
  void unloginedDelete();
  void showServerPage(const QJsonObject& reply);
  void showCount();
  QStringList useSecondListReturnSelectData(const QJsonObject& counts);
  void resizeCategoryTable();
  void slidePanel(bool open);
  void setHeaderAccent(bool accent);
  std::shared_ptr<VLMyCollectionViewController> self() { return sharedSelf(this); }

  QList<Entry> dataSourceArray_;
  VLMarkedRows marks_;
  QList<Entry> deleteArray_;
  QList<Entry> deleteIDArray_;
  qint64 pageNumber_ = 1;
  qint32 allcount_ = 0;
  VLMyCollectionAllDataModel allDataModel_;
  QStringList secondArray_;
  QStringList selectViewSecondTypeDataArray_;
  QList<Group> typeStructArray_;
  QList<Entry> allDataArray_;
  std::optional<qint64> selectedIndex_;
  qint64 secondtype_ = 0;
  bool isDelete_ = false;
  std::optional<qint64> cancelPath_;
  std::shared_ptr<VLMyCollectBottomView> underView_;
  std::shared_ptr<UIView> sepratorView_;
  std::shared_ptr<UITableView> tableView_;
  std::shared_ptr<VLMyCollectionDeleteView> deleteView_;
  std::shared_ptr<VLMyCollectionSecondTypeSelectView> selectView_;
  std::shared_ptr<UITableView> selectTableView_;
  std::shared_ptr<RefreshFooter> footer_;
  std::vector<Subscription> subscriptions_;
};

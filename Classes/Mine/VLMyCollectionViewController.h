/*
 * Keeps both sources alive side by side and reads through source(), so the rows, the category
 * labels and the count handed out belong to one source at a time. Beside them sits the state of
 * the screen itself: the marks, the edit flag, a row noted by CancelCollect() and the views. Marks
 * go by row number, so they have to be reset to the new row count when the list is replaced. Both
 * sources receive a listener while the controller is still being constructed.
 */
#pragma once
// "收藏", the user's collected articles: logged in, from the server (VLMyCollectionServerSource); logged out, from
// the local table (VLMyCollectionLocalSource). The screen draws what the source of the current login state holds:
// a row opens its article, the tool bar switches edit mode (marking rows, select all, delete) and opens the
// category panel. An article un-collected on the article page opened from here loses its row when the user comes
// back ("REFRESH_COLLECT").

#include "VLMyCollectionDeleteViewDelegate.h"
#include "VLMyCollectionLocalSource.h"
#include "VLMyCollectionServerSource.h"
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

// A shared_ptr member can hold an incomplete type, so these names are enough here; code that calls
// into the views includes their headers itself.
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
  using Entry = VLMyCollectionSource::Entry;

  static constexpr qint64 kCategoryTableTag = 99;
  static constexpr double kSlideSeconds = 0.3;

  // Returns a reference into the source of the moment. After a login or logout the same call
  // yields the other source's list, so don't keep the reference across such a change.
  const QList<Entry>& dataSourceArray() const { return source().rows(); }
  const QList<myCollectionItem>& myCollectionItems() const { return marks_.items(); }
  const QStringList& categoryLabels() const { return source().categoryLabels(); }
  // Reads the local source whatever the login state, as pageNumber() reads the server one; neither
  // follows source().
  const QList<VLMyCollectionLocalSource::Group>& typeStructArray() const { return local_.groups(); }
  qint32 allcount() const { return source().allcount(); }
  qint64 pageNumber() const { return server_.pageNumber(); }
  bool isDelete() const { return isDelete_; }
  std::shared_ptr<UITableView> tableView() const { return tableView_; }
  std::shared_ptr<UITableView> selectTableView() const { return selectTableView_; }
  std::shared_ptr<VLMyCollectBottomView> underView() const { return underView_; }
  std::shared_ptr<VLMyCollectionDeleteView> deleteView() const { return deleteView_; }
  std::shared_ptr<VLMyCollectionSecondTypeSelectView> selectView() const { return selectView_; }

  void refreshCollect();
  // Notes the row and leaves the list as it is. Row 0 is a valid value, hence the optional: 0
  // means the first row, empty means that nothing was noted.
  void CancelCollect(qint64 row) { cancelPath_ = row; }
  void refreshFormCancelCollect(qint64 uncollectedPageId);
  void loadMoreTypeData();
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
  // Runs on each layout pass, so DidChangeStatusBarFrame() has to bear being repeated.
  void viewDidLayoutSubviews() override { DidChangeStatusBarFrame(); }
  QString className() const override { return QStringLiteral("VLMyCollectionViewController"); }

  // UITableViewDataSource (both tables):
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  // Row numbers count per table: row 2 is an article in one and a category in the other, so settle
  // which table asks before using indexPath.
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
  VLMyCollectionSource& source();
  // Serves the const accessors above. Both overloads must pick the same source, or the rows drawn
  // and the rows changed would differ.
  const VLMyCollectionSource& source() const;
  VLMyCollectionSource::Listener sourceListener();
  void showRows();
  void showMoreRows(qsizetype count);
  void showRowRemoved(qsizetype row);
  void showCategories();
  // Takes the size from the current source, so it belongs after a change of rows, not before.
  void setCellNoChecked() { marks_.reset(dataSourceArray().size()); }
  void setAllDeleteOrCancelAllDelete();
  void markRow(qint64 row);
  void showMark(qint64 row);
  void openArticle(qint64 row);
  void showCount();
  void resizeCategoryTable();
  void slidePanel(bool open);
  void setHeaderAccent(bool accent);
  std::shared_ptr<VLMyCollectionViewController> self() { return sharedSelf(this); }

  VLMarkedRows marks_;
  std::optional<qint64> selectedIndex_;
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
  // Declared last, so the marks and views above exist before sourceListener() runs and outlive
  // both sources. Neither source exists yet when the first listener is made, so making one must
  // not read rows.
  VLMyCollectionServerSource server_{this, sourceListener()};
  VLMyCollectionLocalSource local_{sourceListener()};
};

#pragma once
// The second level of the album picker: one album's photos, newest first, four a row (the first row 90 high,
// the others 80). The user ticks photos up to the maximum; "完成" hands the ticked photos, in tick order, to
// `finishHandle`, or shows the "Selected_Min_Pics" alert while fewer than the minimum are ticked. Choosing the
// album again makes a new grid, so ticks never mix across albums.

#include "UIKit/ALAssetsGroup.h"
#include "UIKit/UITableViewController.h"

#include <QList>
#include <QSet>
#include <functional>
#include <memory>

class TvAssetsCollectionController : public UITableViewController {
public:
  using FinishHandle = std::function<void(const QList<ALAssetRef>& assets)>;
  static constexpr double kFirstRowHeight = 90;
  static constexpr double kRowHeight = 80;
  // Rows whose thumbnails are loaded ahead, on a worker thread, in the scroll's direction and behind it: a frame
  // then finds them in memory instead of reading the disk cache.
  static constexpr qint64 kRowsAhead = 12;
  static constexpr qint64 kRowsBehind = 4;

  TvAssetsCollectionController();

  ALAssetsGroupRef assetsGroup() const { return assetsGroup_; }
  // Loads the album's photos, newest first, and forgets the ticks.
  void setAssetsGroup(const ALAssetsGroupRef& group);
  const QList<ALAssetRef>& assets() const { return assets_; }
  const QSet<qint64>& assetsSelection() const { return *assetsSelection_; }
  const QList<qint64>& assetsSelectionArray() const { return *assetsSelectionArray_; }
  quint64 minimumNumberOfSelection() const { return minimumNumberOfSelection_; }
  void setMinimumNumberOfSelection(quint64 minimum) { minimumNumberOfSelection_ = minimum; }
  quint64 maximumNumberOfSelection() const { return maximumNumberOfSelection_; }
  void setMaximumNumberOfSelection(quint64 maximum) { maximumNumberOfSelection_ = maximum; }
  void setFinishHandle(FinishHandle handle) { finishHandle_ = std::move(handle); }

  void done();

  // UIViewController:
  void viewDidLoad() override;
  QString className() const override { return QStringLiteral("TvAssetsCollectionController"); }

  // UITableViewDataSource / UITableViewDelegate:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
  void showMinimumAlert();
  void prefetchAround(qint64 row);

  ALAssetsGroupRef assetsGroup_;
  QList<ALAssetRef> assets_;
  std::shared_ptr<QSet<qint64>> assetsSelection_ = std::make_shared<QSet<qint64>>();
  std::shared_ptr<QList<qint64>> assetsSelectionArray_ = std::make_shared<QList<qint64>>();
  quint64 minimumNumberOfSelection_ = 0;
  quint64 maximumNumberOfSelection_ = 0;
  FinishHandle finishHandle_;
  qint64 lastShownRow_ = 0;
  qint64 prefetchedFirst_ = 0;  // rows [prefetchedFirst_, prefetchedEnd_) are asked for already
  qint64 prefetchedEnd_ = 0;
};

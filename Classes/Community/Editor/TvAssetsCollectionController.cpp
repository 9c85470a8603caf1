/*
 * Shows one album as a grid of photos and returns the ticked ones. setAssetsGroup fills assets_
 * and starts an empty set and list of ticks, which the cells share by pointer with the controller,
 * so ticks made in a cell are seen here without a callback. Each cell handed out also moves a
 * window of thumbnails loaded ahead. done turns the ticked indexes back into photos.
 */
#include "TvAssetsCollectionController.h"

#include "TvAssetsCollectionCell.h"
#include "TvPickerAlert.h"

#include "Community/Feeds/TaviAddition.h"

#include "Foundation/WeakSelf.h"
#include "UIKit/UITableView.h"

#include <algorithm>
#include <vector>

TvAssetsCollectionController::TvAssetsCollectionController() { setEdgesForExtendedLayout(UIRectEdge::None); }

void TvAssetsCollectionController::viewDidLoad() {
  UITableViewController::viewDidLoad();
  auto table = tableView();
  table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  table->registerClass<TvAssetsCollectionCell>(TvAssetsCollectionCell::kReuseIdentifier);
  // The weak capture keeps the button's action from holding the controller alive.
  setRightButtonWithTitle(*this, TvPickerAlert::communityText(QStringLiteral("done"), QStringLiteral("完成")),
                          [weak = weakSelf(this)] {
                            if (auto self = weak.lock()) self->done();
                          });
  setTitleViewWithTitle(*this, TvPickerAlert::communityText(QStringLiteral("Photo"), QStringLiteral("相机胶卷")));
}

void TvAssetsCollectionController::setAssetsGroup(const ALAssetsGroupRef& group) {
  assetsGroup_ = group;
  assets_.clear();
  if (group) {
    setTitle(group->name());
    group->setAssetsFilter(ALAssetsFilter::AllPhotos);
    group->enumerateAssets(true, [this](const ALAssetRef& asset, qsizetype, bool&) {
      if (asset->type() == ALAssetType::Photo) assets_.append(asset);
    });
  }
  // New objects rather than cleared ones: a cell still holding the old pair can't put ticks into
  // the new album's selection.
  assetsSelection_ = std::make_shared<QSet<qint64>>();
  assetsSelectionArray_ = std::make_shared<QList<qint64>>();
  prefetchedFirst_ = prefetchedEnd_ = lastShownRow_ = 0;
  // The picker sets the album before it pushes the grid, when there is no view yet; viewDidLoad's
  // table then reads assets_ by itself.
  if (isViewLoaded()) tableView()->reloadData();
}

qint64 TvAssetsCollectionController::numberOfRowsInSection(UITableView&, qint64) {
  // Rounds up so that a part-filled last row counts: 9 photos at four a row give (9 + 3) / 4 = 3
  // rows, and none give 0.
  return (assets_.size() + TvAssetsCollectionCell::kPerRow - 1) / TvAssetsCollectionCell::kPerRow;
}

std::optional<CGFloat> TvAssetsCollectionController::heightForRowAtIndexPath(UITableView&,
                                                                             const NSIndexPath& indexPath) {
  return indexPath.row() == 0 ? kFirstRowHeight : kRowHeight;
}

std::shared_ptr<UITableViewCell> TvAssetsCollectionController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                     const NSIndexPath& indexPath) {
  auto cell = std::static_pointer_cast<TvAssetsCollectionCell>(
      tableView.dequeueReusableCellWithIdentifier(TvAssetsCollectionCell::kReuseIdentifier, indexPath));
  const qint64 first = indexPath.row() * TvAssetsCollectionCell::kPerRow;
  const QList<ALAssetRef> row = assets_.mid(first, TvAssetsCollectionCell::kPerRow);
  // The frame comes before setAssets, which is passed the cell's height. The height is
  // dereferenced unchecked, so heightForRowAtIndexPath must return a value for any row.
  cell->setFrame({0, 0, tableView.bounds().width(), *heightForRowAtIndexPath(tableView, indexPath)});
  cell->setMaximumNumberOfSelection(maximumNumberOfSelection_);
  // The range ties the cell's tiles to indexes in assets_: with 9 photos, row 2 gets {8, 1}.
  cell->setAssets(row, indexPath.row(), cell->frame().height(), assetsSelection_, {first, row.size()},
                  assetsSelectionArray_);
  prefetchAround(indexPath.row());
  return cell;
}

void TvAssetsCollectionController::prefetchAround(qint64 row) {
  // The same row asked for again counts as scrolling down.
  const bool down = row >= lastShownRow_;
  lastShownRow_ = row;
  const qint64 rows = (assets_.size() + TvAssetsCollectionCell::kPerRow - 1) / TvAssetsCollectionCell::kPerRow;
  // Going down to row 20 the window is rows 16 to 32; turning back to row 19 makes it 7 to 23, of
  // which only 7 to 15 are new, asked for from 15 backwards.
  const qint64 first = std::max<qint64>(0, row - (down ? kRowsBehind : kRowsAhead));
  const qint64 end = std::min(rows, row + 1 + (down ? kRowsAhead : kRowsBehind));
  // Nearest rows first; rows asked for by the last call are in memory or on their way.
  std::vector<qint64> wanted;
  for (qint64 r = first; r < end; ++r)
    if (r < prefetchedFirst_ || r >= prefetchedEnd_) wanted.push_back(r);
  std::stable_sort(wanted.begin(), wanted.end(),
                   [row](qint64 a, qint64 b) { return std::abs(a - row) < std::abs(b - row); });
  QList<ALAssetRef> assets;
  for (qint64 r : wanted) assets.append(assets_.mid(r * TvAssetsCollectionCell::kPerRow, TvAssetsCollectionCell::kPerRow));
  ALAsset::prefetchThumbnails(assets);
  prefetchedFirst_ = first;
  prefetchedEnd_ = end;
}

void TvAssetsCollectionController::done() {
  if (assetsSelection_->isEmpty()) {
    showMinimumAlert();
    return;
  }
  QList<ALAssetRef> picked;
  // The list gives the tick order, which the set can't.
  for (qint64 index : *assetsSelectionArray_)
    if (index >= 0 && index < assets_.size()) picked.append(assets_[index]);
  if (finishHandle_) finishHandle_(picked);
}

void TvAssetsCollectionController::showMinimumAlert() {
  TvPickerAlert::showCount(QStringLiteral("Selected_Min_Pics"), QStringLiteral("当前至少选择%d张图片"),
                           minimumNumberOfSelection_);
}

#pragma once
// One row of the album grid: up to four photos of `range` (location: the album index of the row's first photo).
// The photo views carry the tags 99 + i and are reused across uses of the cell. A tap ticks or unticks the photo
// in the controller's selection (shared, never copied) and in its tick order; a tick past the maximum shows the
// "Selected_Max_Pics" alert and leaves the photo as it was.

#include "UIKit/ALAsset.h"
#include "UIKit/NSRange.h"
#include "UIKit/UITableViewCell.h"

#include <QList>
#include <QSet>
#include <memory>
#include <vector>

class TvAssetsCollectionGrid;

class TvAssetsCollectionCell : public UITableViewCell {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("CollectionCell");
  static constexpr qint64 kTagBase = 99;
  static constexpr int kPerRow = 4;

  TvAssetsCollectionCell(UITableViewCellStyle style, const QString& reuseIdentifier);

  void setAssets(const QList<ALAssetRef>& assets, qint64 rowNumber, double height,
                 std::shared_ptr<QSet<qint64>> selection, const NSRange& range,
                 std::shared_ptr<QList<qint64>> selectionArray);
  void setMaximumNumberOfSelection(quint64 maximum) { maximumNumberOfSelection_ = maximum; }
  quint64 maximumNumberOfSelection() const { return maximumNumberOfSelection_; }
  const QList<ALAssetRef>& assets() const { return assets_; }
  NSRange range() const { return range_; }
  // The photo views shown for the current range, in row order.
  std::vector<TvAssetsCollectionGrid*> gridViews() const;
  // A tap on the photo view with `tag`.
  void tapGridWithTag(qint64 tag);

  // UIView:
  QString className() const override { return QStringLiteral("TvAssetsCollectionCell"); }

private:
  std::shared_ptr<TvAssetsCollectionGrid> makeGrid(qint64 tag);
  void showMaximumAlert() const;

  QList<ALAssetRef> assets_;
  quint64 maximumNumberOfSelection_ = 0;
  std::shared_ptr<QSet<qint64>> assetsSelection_;
  std::shared_ptr<QList<qint64>> assetsSelectionArr_;
  NSRange range_;
};

/*
 * Shows one row of album photos and turns taps into changes of a selection shared with the owner.
 * `setAssets` stores the row's photos and album range and reuses or creates the tagged photo
 * views; a tap turns its tag back into an album index through the same range. The set answers
 * whether a photo is selected and the list keeps the order of ticking, so both must change
 * together.
 */
#include "TvAssetsCollectionCell.h"

#include "TvAssetsCollectionGrid.h"
#include "TvPickerAlert.h"

#include "Foundation/WeakSelf.h"
#include "UIKit/UITapGestureRecognizer.h"

namespace {
constexpr double kGridGap = 5;
}  // namespace

TvAssetsCollectionCell::TvAssetsCollectionCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
  setSelectionStyle(UITableViewCellSelectionStyle::None);
}

void TvAssetsCollectionCell::setAssets(const QList<ALAssetRef>& assets, qint64 rowNumber, double height,
                                       std::shared_ptr<QSet<qint64>> selection, const NSRange& range,
                                       std::shared_ptr<QList<qint64>> selectionArray) {
  assets_ = assets;
  assetsSelection_ = std::move(selection);
  assetsSelectionArr_ = std::move(selectionArray);
  range_ = range;
  // Leaves 5 points at each edge and three gaps of 5: a width of 320 gives a side of 73.75, with
  // photos starting at 5, 83.75, 162.5 and 241.25.
  const auto side = double(float((frame().width() - 10 - 15) / 4));
  // The first row has a gap of 5 above and below; later rows have only the lower one, as the row
  // above already supplies theirs.
  const double y = rowNumber == 0 ? 5 : 0;
  const double gridHeight = rowNumber == 0 ? height - 10 : height - 5;
  for (qint64 i = 0; i < kPerRow; ++i) {
    auto* existing = contentView()->viewWithTag(kTagBase + i);
    if (i >= assets_.size()) {
      // A shorter last row hides the views left from a fuller use of the cell and keeps them for
      // the next one.
      if (existing) existing->setHidden(true);
      continue;
    }
    TvAssetsCollectionGrid* grid = dynamic_cast<TvAssetsCollectionGrid*>(existing);
    if (!grid) {
      auto made = makeGrid(kTagBase + i);
      contentView()->addSubview(made);
      // The raw pointer outlives `made` because the content view now owns the photo view.
      grid = made.get();
    }
    grid->setHidden(false);
    grid->setFrame({kGridGap + double(i) * (side + kGridGap), y, side, gridHeight});
    grid->setAsset(assets_[i]);
    grid->setSelected(assetsSelection_ && assetsSelection_->contains(range_.location + i));
  }
}

std::shared_ptr<TvAssetsCollectionGrid> TvAssetsCollectionCell::makeGrid(qint64 tag) {
  auto grid = std::make_shared<TvAssetsCollectionGrid>(CGRect());
  grid->setTag(tag);
  grid->addGestureRecognizer(
      std::make_shared<UITapGestureRecognizer>([weak = weakSelf(this), tag](UIGestureRecognizer&) {
        if (auto self = weak.lock()) self->tapGridWithTag(tag);
      }));
  return grid;
}

std::vector<TvAssetsCollectionGrid*> TvAssetsCollectionCell::gridViews() const {
  std::vector<TvAssetsCollectionGrid*> grids;
  for (qint64 i = 0; i < assets_.size(); ++i)
    if (auto* grid = dynamic_cast<TvAssetsCollectionGrid*>(contentView()->viewWithTag(kTagBase + i)))
      grids.push_back(grid);
  return grids;
}

void TvAssetsCollectionCell::tapGridWithTag(qint64 tag) {
  auto* grid = dynamic_cast<TvAssetsCollectionGrid*>(contentView()->viewWithTag(tag));
  if (!grid || !assetsSelection_ || !assetsSelectionArr_) return;
  // With a range starting at 8, tag 101 means album index 10.
  const qint64 index = range_.location + tag - kTagBase;
  // Removing first covers the untick and does nothing for a photo that was not ticked; the set's
  // answer then decides which case it is.
  assetsSelectionArr_->removeOne(index);
  if (assetsSelection_->remove(index)) {
    grid->setSelected(false);
    return;
  }
  // The maximum starts at 0, which refuses every tick, so it has to be set before the first tap.
  if (quint64(assetsSelection_->size()) >= maximumNumberOfSelection_) {
    showMaximumAlert();
    return;
  }
  assetsSelectionArr_->append(index);
  assetsSelection_->insert(index);
  grid->setSelected(true);
}

void TvAssetsCollectionCell::showMaximumAlert() const {
  TvPickerAlert::showCount(QStringLiteral("Selected_Max_Pics"), QStringLiteral("当前最多选择%d张图片"),
                           maximumNumberOfSelection_);
}

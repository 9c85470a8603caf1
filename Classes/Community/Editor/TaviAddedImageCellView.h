#pragma once
// One picked picture in the strip (TaviAddedImageView): a square that takes touches, tagged with its position
// + 99, with a delete mark in its top-right corner. The mark calls `handle` with the tile; the strip then takes
// the tile off and renumbers the rest, so `curIndex` is always the tile's current position.

#include "UIKit/UIImageView.h"

#include <functional>
#include <memory>

class TaviActionDeleteView;

class TaviAddedImageCellView : public UIImageView {
public:
  static constexpr qint64 kTagBase = 99;
  static constexpr quint64 kColumns = 4;
  static constexpr double kRowGap = 5;
  using Handle = std::function<void(TaviAddedImageCellView& tile)>;

  explicit TaviAddedImageCellView(const std::shared_ptr<UIImage>& image);

  quint64 curIndex() const { return curIndex_; }
  Handle handle() const { return handle_; }
  void setHandle(Handle handle) { handle_ = std::move(handle); }
  std::shared_ptr<TaviActionDeleteView> deleteView() const { return deleteView_; }

  // Moves the tile to `index` in a grid with gap `cellPad` and side `imageWidth`; the first call adds the mark.
  void setIndex(quint64 index, double cellPad, double imageWidth);
  static CGRect getRectForIndex(quint64 index, double cellPad, double imageWidth);
  void deleteAction();

  // UIView:
  QString className() const override { return QStringLiteral("TaviAddedImageCellView"); }

private:
  void addDeleteMark();

  quint64 curIndex_ = 0;
  Handle handle_;
  std::shared_ptr<TaviActionDeleteView> deleteView_;
};

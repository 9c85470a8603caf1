/*
 * Lays picked pictures out as a scrolling grid and keeps the picture list, the tiles' tags and the
 * add tile in step. Pictures enter through addImages, which builds a tile for each accepted one; a
 * tile's delete mark leads through removeTile to deleteImageAtIndex. Both paths change the list
 * first, then place the add tile from the new count, and finally call the owner's blocks. Tiles
 * are found again by tag alone, so list positions and tags must agree after each change.
 */
#include "TaviAddedImageView.h"

#include "TaviActionPickerAddView.h"
#include "TaviAddedImageCellView.h"

#include "Foundation/WeakSelf.h"
#include "UIKit/UITapGestureRecognizer.h"

#include <algorithm>

namespace {
constexpr quint64 kStripColumns = TaviAddedImageCellView::kColumns;
constexpr double kTileRowGap = TaviAddedImageCellView::kRowGap;
}  // namespace

TaviAddedImageView::TaviAddedImageView(double screenWidth) : screenWidth_(screenWidth) {
  setBackgroundColor(Qt::white);
}

std::shared_ptr<TaviAddedImageView> TaviAddedImageView::initWithUIImages(const QList<std::shared_ptr<UIImage>>& images,
                                                                         double screenWidth, const CGRect& frame) {
  auto strip = std::make_shared<TaviAddedImageView>(screenWidth);
  // The frame goes in before anything is measured, because tileSide reads the tile size from its
  // height.
  strip->setFrame(frame);
  strip->actionView_ = std::make_shared<TaviActionPickerAddView>();
  strip->addTapRecognizer(*strip->actionView_);
  strip->addSubview(strip->actionView_);
  // The gap is worked out here because addImages leaves imageSpace_ at 0 when given no pictures.
  // With width 320 and side 70 it is (320 - 280) / 5 = 8.
  strip->actionView_->setFrame(strip->getRectForIndex(0, (screenWidth - kStripColumns * strip->tileSide()) / 5));
  strip->addImages(images);
  return strip;
}

void TaviAddedImageView::addImages(const QList<std::shared_ptr<UIImage>>& images) {
  if (images.isEmpty()) return;
  imageSpace_ = (screenWidth_ - kStripColumns * tileSide()) / 5;
  const qint64 held = arrayImages_.size();
  // With seven held and four offered, room is 2: the first two become tiles 7 and 8. A full strip
  // adds nothing but still reports a change.
  const qint64 room = std::max<qint64>(0, kMaxImages - held);
  const QList<std::shared_ptr<UIImage>> added = images.mid(0, room);
  for (qint64 i = 0; i < added.size(); ++i) addSubview(makeTile(added[i], quint64(held + i)));
  arrayImages_ += added;
  placeActionView(quint64(arrayImages_.size()));
  // The extra one makes room for the add tile: four pictures need five places and so two rows.
  setContentSize({screenWidth_, contentHeightForTiles(quint64(arrayImages_.size()) + 1)});
  if (imagesChangeFinish_) imagesChangeFinish_();
}

std::shared_ptr<TaviAddedImageCellView> TaviAddedImageView::makeTile(const std::shared_ptr<UIImage>& image,
                                                                     quint64 index) {
  auto tile = std::make_shared<TaviAddedImageCellView>(image);
  tile->setIndex(index, imageSpace_, tileSide());
  tile->setHandle([weak = weakSelf(this)](TaviAddedImageCellView& tapped) {
    if (auto self = weak.lock()) self->removeTile(tapped);
  });
  addTapRecognizer(*tile);
  return tile;
}

void TaviAddedImageView::removeTile(TaviAddedImageCellView& tile) {
  // The position is read before the tile leaves the strip, which may hold its last reference. The
  // tile leaves before the renumbering, so two tiles do not share a tag.
  const qint64 index = qint64(tile.curIndex());
  tile.removeFromSuperview();
  deleteImageAtIndex(index);
}

void TaviAddedImageView::deleteImageAtIndex(qint64 index) {
  if (index < 0 || index >= arrayImages_.size()) return;
  arrayImages_.removeAt(index);
  // The list is already one shorter, so its size is the old last position. Removing 1 of five
  // moves tiles 2, 3 and 4 to 1, 2 and 3, in rising order so that each tag is free when taken.
  for (qint64 later = index + 1; later <= arrayImages_.size(); ++later) {
    if (auto* tile = dynamic_cast<TaviAddedImageCellView*>(viewWithTag(later + TaviAddedImageCellView::kTagBase)))
      tile->setIndex(quint64(later - 1), imageSpace_, tileSide());
  }
  const auto count = quint64(arrayImages_.size());
  placeActionView(count);
  if (count >= 1) setContentSize({screenWidth_, contentHeightForTiles(count + 1)});
  if (imagesChangeFinish_) imagesChangeFinish_();
  if (imagesDeleteFinish_) imagesDeleteFinish_(index);
}

void TaviAddedImageView::placeActionView(quint64 count) {
  const bool shown = count >= 1 && count < quint64(kMaxImages);
  actionView_->setHidden(!shown);
  if (!shown) return;
  actionView_->setFrame(getRectForIndex(count, imageSpace_));
  actionView_->setNeedsDisplay();
}

void TaviAddedImageView::setOrign(const CGPoint& point) {
  setFrame({point.x(), point.y(), screenWidth_, frame().height()});
}

CGRect TaviAddedImageView::getRectForIndex(quint64 index, double iamgeSpace) const {
  return TaviAddedImageCellView::getRectForIndex(index, iamgeSpace, tileSide());
}

CGSize TaviAddedImageView::getViewSizeWithCount(quint64 count, double iamgeSpace) const {
  const double side = tileSide();
  const double width = count < kStripColumns ? double(count) * (side + iamgeSpace) + iamgeSpace
                                             : double(kStripColumns) * (side + iamgeSpace) + iamgeSpace;
  return {width, contentHeightForTiles(count)};
}

double TaviAddedImageView::contentHeightForTiles(quint64 count) const {
  // Zero is handled apart because count is unsigned and count - 1 would wrap. Five tiles give 4 /
  // 4 + 1 = 2 rows.
  const quint64 rows = count == 0 ? 0 : (count - 1) / kStripColumns + 1;
  return double(rows) * (tileSide() + kTileRowGap) + kTileRowGap;
}

void TaviAddedImageView::addTapRecognizer(UIView& view) {
  // The recognizer belongs to a view inside the strip, so a strong capture would keep the strip
  // alive through its own child.
  view.addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak = weakSelf(this)](UIGestureRecognizer& tap) {
    auto self = weak.lock();
    if (self && tap.view()) self->tapImageView(*tap.view());
  }));
}

void TaviAddedImageView::tapImageView(const UIView& tapped) {
  if (&tapped == actionView_.get()) {
    if (pickerAction_) pickerAction_();
  } else if (actionWithTapImages_) {
    actionWithTapImages_();
  }
}

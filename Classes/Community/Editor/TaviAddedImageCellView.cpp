/*
 * A picked-image tile that places itself in a grid by index and reports taps on its delete mark to
 * a handler.
 */
#include "TaviAddedImageCellView.h"

#include "TaviActionDeleteView.h"

#include "Foundation/WeakSelf.h"
#include "UIKit/UITapGestureRecognizer.h"

TaviAddedImageCellView::TaviAddedImageCellView(const std::shared_ptr<UIImage>& image) : UIImageView(image) {
  setUserInteractionEnabled(true);
  setContentMode(UIViewContentMode::ScaleAspectFill);
  setClipsToBounds(true);
}

// Fills rows left to right. With a pad of 10 and a width of 70, column 1 starts at x = 90.
CGRect TaviAddedImageCellView::getRectForIndex(quint64 index, double cellPad, double imageWidth) {
  const double column = double(index % kColumns);
  const double row = double(index / kColumns);
  return {cellPad + column * (imageWidth + cellPad), kRowGap + row * (imageWidth + kRowGap), imageWidth, imageWidth};
}

void TaviAddedImageCellView::setIndex(quint64 index, double cellPad, double imageWidth) {
  curIndex_ = index;
  setFrame(getRectForIndex(index, cellPad, imageWidth));
  setTag(qint64(index) + kTagBase);
  // The mark is placed from the frame's width, so it follows setFrame; later calls keep the
  // existing mark.
  if (!deleteView_) addDeleteMark();
}

void TaviAddedImageCellView::addDeleteMark() {
  const double side = TaviActionDeleteView::kSide;
  deleteView_ = std::make_shared<TaviActionDeleteView>(CGRect(frame().width() - side, 0, side, side));
  deleteView_->addGestureRecognizer(
      std::make_shared<UITapGestureRecognizer>([weak = weakSelf(this)](UIGestureRecognizer&) {
        if (auto self = weak.lock()) self->deleteAction();
      }));
  addSubview(deleteView_);
}

void TaviAddedImageCellView::deleteAction() {
  // The tile does not remove itself; the handler, if set, decides.
  if (handle_) handle_(*this);
}

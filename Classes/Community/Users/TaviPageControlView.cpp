/*
 * Builds a row of item views and keeps their look in step with the control's state. The setters
 * for titles, pictures and dots create, reuse or drop items in pageNumArray_; reloadPages then
 * hands each item its frame, index, colour, notice mark and tap handler. A tap comes back through
 * selectItem, which changes the page and then tells the owner's block. Changes to items or notices
 * made without a reload therefore don't show fully until reloadPages runs.
 */
#include "TaviPageControlView.h"

#include "TaviPageNumberView.h"

#include "Community/Feeds/TaviBundleImage.h"
#include "Other/TaviTools.h"

#include "Other/VLPalette.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"

namespace {

// From the second item on each is half a point wider, so that neighbours overlap rather than leave a seam.
constexpr double kSeamWidening = 0.5;

}  // namespace

TaviPageControlView::TaviPageControlView(const CGRect& frame)
    : UIView(frame), selectedColor_(VLPalette::Community::kLink), unselectedColor_(VLPalette::kSecondaryText) {
  setBackgroundColor(Qt::transparent);
  // Added before any item, so the frame picture lies beneath all of them. It uses bounds, whose
  // origin is the control's own corner, not its place in the parent.
  backgroundImageView_ = std::make_shared<UIImageView>(bounds());
  backgroundImageView_->setImage(taviBundleImage(QStringLiteral("kuang")));
  addSubview(backgroundImageView_);
}

std::shared_ptr<TaviPageControlView> TaviPageControlView::initWithFrame(const CGRect& frame,
                                                                        const QStringList& itemTitles,
                                                                        qint64 currentPage) {
  auto control = std::make_shared<TaviPageControlView>(frame);
  control->setCurrentPage(currentPage);
  control->totalPages_ = itemTitles.size();
  control->setItemTitles(itemTitles);
  return control;
}

std::shared_ptr<TaviPageControlView> TaviPageControlView::initWithFrame(
    const CGRect& frame, const QList<std::shared_ptr<UIImage>>& itemImages, qint64 currentPage) {
  auto control = std::make_shared<TaviPageControlView>(frame);
  control->setCurrentPage(currentPage);
  control->totalPages_ = itemImages.size();
  control->setItemImages(itemImages);
  return control;
}

std::shared_ptr<TaviPageControlView> TaviPageControlView::initWithFrame(const CGRect& frame, qint64 totalPages,
                                                                        qint64 currentPage) {
  auto control = std::make_shared<TaviPageControlView>(frame);
  control->setCurrentPage(currentPage);
  // Sets the page total itself, so unlike the other two factories this one does not assign it
  // first.
  control->resetPagesWithTotalPages(totalPages);
  return control;
}

void TaviPageControlView::setItemTitles(const QStringList& titles) {
  pageControlItemType_ = kTitledItems;
  totalPages_ = titles.size();
  // The lambda may refer to the caller's list because layoutItems calls it before returning and
  // does not keep it.
  layoutItems(titles.size(), [&](TaviPageNumberView& item, qint64 i) { item.itemLabel()->setText(titles[i]); });
}

void TaviPageControlView::setItemImages(const QList<std::shared_ptr<UIImage>>& images) {
  totalPages_ = images.size();
  if (images.isEmpty()) return;
  // Pictured items share the titled type; what matters is that it is not the dot type, which would
  // make the items draw circles.
  pageControlItemType_ = kTitledItems;
  layoutItems(images.size(), [&](TaviPageNumberView& item, qint64 i) { item.itemImageView()->setImage(images[i]); });
}

// Works on the items already there: with enough of them it only refills the first n and drops the
// rest, otherwise it lays out all n and makes the missing ones. Three titles at a width of 200
// give items at 0, 66.67 and 133.33; three pictures set afterwards land in those same items. The
// check for 0 also guards the division.
void TaviPageControlView::layoutItems(qint64 n, const std::function<void(TaviPageNumberView& item, qint64 i)>& fill) {
  if (n == 0) return;
  const double width = bounds().width() / double(n);
  const double height = bounds().height();
  if (pageNumArray_.size() >= n) {
    // Enough items already: they keep their frames and take the new content.
    for (qint64 i = 0; i < n; ++i) fill(*pageNumArray_[i], i);
    removeItemsFrom(n);
    return;
  }
  for (qint64 i = 0; i < n; ++i) {
    const CGRect frame(double(i) * width, 0, width, height);
    if (i < pageNumArray_.size()) {
      pageNumArray_[i]->setFrame(frame);
      pageNumArray_[i]->reloadItems();
    } else {
      pageNumArray_.append(makeItem(frame));
    }
    fill(*pageNumArray_[i], i);
  }
}

// Items are squares as high as the control, with equal gaps between them and at both ends, hence
// one gap more than pages. For 3 pages in 200 by 28 the gap is (200 - 84) / 4 = 29, so the items
// start at 29, 86 and 143, and the last ends at 171, again 29 from the edge.
void TaviPageControlView::resetPagesWithTotalPages(qint64 totalPages) {
  pageControlItemType_ = kDotItems;
  totalPages_ = totalPages;
  const double side = bounds().height();
  const double gap = (bounds().width() - side * double(totalPages)) / double(totalPages + 1);
  for (qint64 i = 0; i < totalPages; ++i) {
    const CGRect frame(gap + (side + gap) * double(i), 0, side, side);
    if (i < pageNumArray_.size()) {
      pageNumArray_[i]->setFrame(frame);
      pageNumArray_[i]->reloadItems();
    } else {
      pageNumArray_.append(makeItem(frame));
    }
  }
  removeItemsFrom(totalPages);
}

// A new item has only its frame and its place in the view. Its index, colours and tap handler
// arrive with the next reloadPages.
std::shared_ptr<TaviPageNumberView> TaviPageControlView::makeItem(const CGRect& frame) {
  auto item = std::make_shared<TaviPageNumberView>(frame);
  addSubview(item);
  return item;
}

// Items leave from the end, so the ones that stay keep their indexes. A negative n counts as 0 and
// empties the row.
void TaviPageControlView::removeItemsFrom(qint64 n) {
  while (pageNumArray_.size() > std::max<qint64>(n, 0)) pageNumArray_.takeLast()->removeFromSuperview();
}

void TaviPageControlView::setCurrentPage(qint64 page) {
  // The limit is the number of items built, not totalPages_, so a call made before there are items
  // changes nothing. The owner's block is not called from here; code that sets the page must show
  // it itself.
  if (page < 0 || page >= pageNumArray_.size()) return;
  currentPage_ = page;
  reloadPages();
}

void TaviPageControlView::setSelectedColor(const QColor& color) {
  selectedColor_ = color;
  reloadPages();
}

void TaviPageControlView::setUnselectedColor(const QColor& color) {
  unselectedColor_ = color;
  reloadPages();
}

void TaviPageControlView::reloadPages() {
  const qint64 count = pageNumArray_.size();
  // Without items there is nothing to update, and the share of the width below would divide by
  // zero.
  if (count == 0) return;
  const double baseWidth = bounds().width() / double(count);
  const double height = bounds().height();
  double width = baseWidth;
  for (qint64 i = 0; i < count; ++i) {
    TaviPageNumberView& item = *pageNumArray_[i];
    if (i == 1) width = baseWidth + kSeamWidening;
    item.setFrame(CGRect(double(i) * width, 0, width, height));
    // Must follow setFrame, since the item places its label, picture and notice mark from its
    // current bounds.
    item.reloadItems();
    // This is the number the item passes back on a tap, so it has to match the position in the
    // array.
    item.setIndex(i);
    const bool current = i == currentPage_;
    const QColor color = current ? selectedColor_ : unselectedColor_;
    item.setItemColor(color);
    item.itemLabel()->setTextColor(color);
    item.itemImageView()->setHidden(!current);
    item.itemNoticeImageView()->setHidden(!indexesOfNotices_.contains(i));
    // Dot mode keeps drawing its circles; titled and pictured items draw nothing of their own.
    item.setItemType(pageControlItemType_);
    // The items are the control's own, so they never call it after it has gone.
    item.setClickOnItem([this](qint64 index) { selectItem(index); });
  }
}

void TaviPageControlView::selectItem(qint64 index) {
  if (!didSelectedAtIndexBlock_) return;
  // The page changes before the block runs, because the owner may read currentPage inside the
  // block instead of using the index.
  setCurrentPage(index);
  didSelectedAtIndexBlock_(index);
}

/*
 * Wraps a carousel and feeds it from article models. The constructor starts it without images and
 * fixes its look; each later build replaces images, titles and category names together.
 */
#include "VLColumnScrollerView.h"

#include "Other/VLPalette.h"
#include "UIKit/UIImage.h"

VLColumnScrollerView::VLColumnScrollerView(const CGRect& frame, std::weak_ptr<BnrCycleScrollViewDelegate> andTableView)
    : UIView(frame) {
  scrollerView_ = BnrCycleScrollView::cycleScrollViewWithFrame(frame, QStringList());
  scrollerView_->setDelegate(std::move(andTableView));
  scrollerView_->setPageControlDotSize(CGSize(10, 10));
  scrollerView_->setPlaceholderImage(UIImage::imageNamed(QStringLiteral("载入中大图")));
  scrollerView_->setPageControlAliment(0);
  scrollerView_->setDotColor(VLPalette::kAccent);
  scrollerView_->setPageControlStyle(0);
  scrollerView_->setAutoScrollTimeInterval(5.0);
  scrollerView_->setIsHomeScroller(false);
  addSubview(scrollerView_);
}

void VLColumnScrollerView::buildScrollerViewImagesWith(const VLColumnItemList& articles) {
  QStringList images, titles, categories;
  for (const auto& article : articles) {
    // A null article still adds an empty string to all three lists, so they stay equally long and
    // a tapped index matches the article's place in the list.
    images << (article ? article->imageSrc : QString());
    titles << (article ? article->pageTitle : QString());
    categories << (article ? article->thirdTypeName : QString());
  }
  // Overlays first: a new image list reloads the visible banner at once.
  scrollerView_->setDefineNewTitleArray(titles);
  scrollerView_->setDefineNewTypeButtonArray(categories);
  scrollerView_->setImageURLStringsGroup(images);
}

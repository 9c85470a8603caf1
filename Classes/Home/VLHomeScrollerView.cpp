/*
 * Keeps a single image carousel inside a plain view: the constructor sets it up without pages, and
 * pages come later, from an article list.
 */
#include "VLHomeScrollerView.h"

#include "Other/VLPalette.h"
#include "UIKit/UIImage.h"

VLHomeScrollerView::VLHomeScrollerView(const CGRect& frame, std::weak_ptr<BnrCycleScrollViewDelegate> andTableView)
    : UIView(frame) {
  scrollerView_ = BnrCycleScrollView::cycleScrollViewWithFrame(frame, QStringList());
  scrollerView_->setDelegate(std::move(andTableView));
  scrollerView_->setPageControlDotSize(CGSize(10, 10));
  scrollerView_->setPlaceholderImage(UIImage::imageNamed(QStringLiteral("载入中大图")));
  scrollerView_->setPageControlAliment(1);
  scrollerView_->setDotColor(VLPalette::kAccent);
  scrollerView_->setPageControlStyle(0);
  scrollerView_->setAutoScrollTimeInterval(5.0);
  scrollerView_->setIsHomeScroller(true);
  addSubview(scrollerView_);
}

void VLHomeScrollerView::buildScrollerViewImagesWith(const VLHomeArticleList& articles) {
  QStringList images;
  // A null article still adds an empty string, so page i stays entry i of the list, which
  // index-based taps depend on.
  for (const auto& article : articles) images << (article ? article->imageSrc : QString());
  scrollerView_->setImageURLStringsGroup(images);
}

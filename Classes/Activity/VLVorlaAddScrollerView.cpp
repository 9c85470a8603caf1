/*
 * Feeds the inherited carousel with activities by splitting them into parallel lists of pictures,
 * titles and counts. The constructor marks the carousel as this variant; each build call replaces
 * the lists.
 */
#include "VLVorlaAddScrollerView.h"

VLVorlaAddScrollerView::VLVorlaAddScrollerView(const CGRect& frame,
                                               std::weak_ptr<BnrCycleScrollViewDelegate> andTableView)
    : VLHomeScrollerView(frame, std::move(andTableView)) {
  scrollerView()->setIsVorlaAddScroller(true);
}

void VLVorlaAddScrollerView::buildScrollerViewImagesWith(const QList<VLVorlaAddMainModel>& banner) {
  QStringList images;
  QStringList titles;
  QStringList counts;
  // One pass appends to the three lists together, so an index means the same activity in each.
  for (const auto& entry : banner) {
    images << entry.activityTitleImage;
    titles << entry.activityTitle;
    counts << QString::number(entry.joinNumber);
  }
  scrollerView()->setImageURLStringsGroup(images);
  scrollerView()->setDefineNewTitleArray(titles);
  scrollerView()->setDefineNewTypeButtonArray(counts);
  if (banner.size() == 1) {
    scrollerView()->setShowPageControl(false);
    scrollerView()->setAutoScroll(false);
  }
}

#include "TaviGridViewerController.h"

#include "Foundation/WeakSelf.h"
#include "UIKit/UITapGestureRecognizer.h"

namespace {

constexpr double kCacheSeconds = 604800;

}  // namespace

std::shared_ptr<TaviGridViewerController> TaviGridViewerController::make(const QList<CommunityImage>& images,
                                                                         qint64 index) {
  auto viewer = std::make_shared<TaviGridViewerController>();
  viewer->buildViews();
  viewer->setArray(images, index);
  return viewer;
}

void TaviGridViewerController::buildViews() {
  auto root = view();
  const CGRect bounds = root->bounds();
  scrollView_ = std::make_shared<UIScrollView>(bounds);
  scrollView_->setPagingEnabled(true);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setDelegate(weakSelf(this));
  for (int k = 0; k < kPageCount; ++k) {
    auto page = TvZoomScrollView::make(CGRect(k * bounds.width(), 0, bounds.width(), bounds.height()));
    auto picture = TvImageProgressView::make(CGRect(0, 0, bounds.width(), bounds.height()));
    picture->setTag(k);
    picture->setCacheSecondes(kCacheSeconds);
    page->setImageView(picture);
    arrayImageView_.push_back(page);
  }
  pageControl_ = std::make_shared<UIPageControl>(CGRect(0, bounds.height() - kDotsHeight, bounds.width(), kDotsHeight));
  root->addSubview(scrollView_);
  root->addSubview(pageControl_);
  root->setBackgroundColor(Qt::black);
  root->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
      [weak = weakSelf(this)](UIGestureRecognizer&) {
        if (auto self = weak.lock()) self->tapImageView();
      }));
}

void TaviGridViewerController::setArray(const QList<CommunityImage>& images, qint64 index) {
  imageModels_ = images;
  const bool dots = images.size() <= kMaximumDots;
  pageControl_->setNumberOfPages(dots ? images.size() : 0);
  if (dots) pageControl_->setCurrentPage(index);
  currentPageIndex_ = index;
  contentViews_.clear();
  setTotalPageCount(images.size());
  configContentView();
}

void TaviGridViewerController::setCacheSecondes(double seconds) {
  for (const auto& page : arrayImageView_) page->setCacheSecondes(seconds);
}

void TaviGridViewerController::setTotalPageCount(qint64 count) {
  totalPageCount_ = count;
  const CGSize size = scrollView_->bounds().size();
  if (count < 1) {
    contentViews_.clear();
  } else if (count == 1) {
    scrollView_->setContentSize(size);
    scrollView_->setContentOffset(CGPoint(0, 0));
    scrollView_->setScrollEnabled(false);
  } else {
    scrollView_->setContentSize(CGSize(kPageCount * size.width(), size.height()));
    scrollView_->setContentOffset(CGPoint(size.width(), 0));
    scrollView_->setScrollEnabled(true);
  }
}

qint64 TaviGridViewerController::getValidNextPageIndexWithPageIndext(qint64 index) const {
  if (index == -1) return totalPageCount_ - 1;
  if (index < -1) return 0;
  if (index == totalPageCount_) return 0;
  if (index > totalPageCount_) return totalPageCount_ - 1;
  return index;
}

void TaviGridViewerController::setScrollViewContentDataSource() {
  contentViews_.clear();
  const qint64 slots[kPageCount] = {getValidNextPageIndexWithPageIndext(currentPageIndex_ - 1), currentPageIndex_,
                                    getValidNextPageIndexWithPageIndext(currentPageIndex_ + 1)};
  for (int slot = 0; slot < kPageCount; ++slot)
    if (auto page = zoomScrollViewWithPageIndex(slots[slot], slot)) contentViews_.push_back(page);
}

std::shared_ptr<TvZoomScrollView> TaviGridViewerController::zoomScrollViewWithPageIndex(qint64 pageIndex, int slot) {
  if (imageModels_.isEmpty()) return nullptr;
  const auto& page = arrayImageView_[std::clamp(slot, 0, kPageCount - 1)];
  if (page->zoomScale() > 1.0) page->setZoomScale(1.0, false);
  if (pageIndex >= 0 && pageIndex < imageModels_.size()) {
    const CommunityImage& picture = imageModels_.at(pageIndex);
    page->imageView()->setURL(picture.original);
    page->imageView()->setThumImageViewUrl(picture.thumbnail);
  }
  return page;
}

void TaviGridViewerController::configContentView() {
  for (const auto& subview : std::vector(scrollView_->subviews())) subview->removeFromSuperview();
  setScrollViewContentDataSource();
  const double width = scrollView_->frame().width();
  for (std::size_t k = 0; k < contentViews_.size(); ++k) {
    const auto& page = contentViews_[k];
    CGRect frame = page->frame();
    frame.moveTo(k * width + (width - frame.width()) / 2, 0);
    page->setFrame(frame);
    page->startDownload();
    scrollView_->addSubview(page);
  }
  scrollView_->setContentOffset(CGPoint(view()->frame().width(), 0), false);
}

void TaviGridViewerController::scrollViewDidScroll(UIScrollView& scrollView) {
  const double offset = scrollView.contentOffset().x();
  if (offset >= 2 * scrollView.frame().width()) {
    currentPageIndex_ = getValidNextPageIndexWithPageIndext(currentPageIndex_ + 1);
    configContentView();
  }
  if (scrollView.contentOffset().x() <= 0) {
    currentPageIndex_ = getValidNextPageIndexWithPageIndext(currentPageIndex_ - 1);
    configContentView();
  }
  pageControl_->setCurrentPage(currentPageIndex_);
}

void TaviGridViewerController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  scrollView_->setDelegate(weakSelf(this));
}

void TaviGridViewerController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  scrollView_->setDelegate({});
}

void TaviGridViewerController::tapImageView() {
  dismissViewControllerAnimated(true, [pages = arrayImageView_] {
    for (const auto& page : pages) {
      page->setZoomScale(1.0, false);
      if (auto picture = page->imageView())
        picture->setCenter(CGPoint(page->frame().width() / 2, page->frame().height() / 2));
    }
  });
}

#pragma once
// The pictures of a post full screen on black, one page per picture, with endless paging both ways over three
// reusable pages (previous, current, next: only those pictures are asked for), pinch zoom up to five times, page
// dots for up to nine pictures, a long press to save and a tap anywhere to close. The status bar is hidden.
// Opened from an image grid's thumbnail (or an album) with make(); presented modally. Main thread only.

#include "TvZoomScrollView.h"

#include "Kits/CommunityImage.h"
#include "UIKit/UIPageControl.h"
#include "UIKit/UIViewController.h"

#include <QList>

class TaviGridViewerController : public UIViewController, public UIScrollViewDelegate {
public:
  static constexpr int kPageCount = 3;
  static constexpr int kMaximumDots = 9;
  static constexpr double kDotsHeight = 20;

  // initWithArray:index: a viewer on picture `index` of `images`.
  static std::shared_ptr<TaviGridViewerController> make(const QList<CommunityImage>& images, qint64 index);
  TaviGridViewerController() = default;

  void setArray(const QList<CommunityImage>& images, qint64 index);
  void setCacheSecondes(double seconds);
  // -1 wraps to the last picture, the count to the first; anything further out is clamped.
  qint64 getValidNextPageIndexWithPageIndext(qint64 index) const;

  std::shared_ptr<UIPageControl> pageControl() const { return pageControl_; }
  std::shared_ptr<UIScrollView> scrollView() const { return scrollView_; }
  const QList<CommunityImage>& imageModels() const { return imageModels_; }
  const std::vector<std::shared_ptr<TvZoomScrollView>>& arrayImageView() const { return arrayImageView_; }
  // The pages laid out now: previous, current, next.
  const std::vector<std::shared_ptr<TvZoomScrollView>>& contentViews() const { return contentViews_; }
  qint64 totalPageCount() const { return totalPageCount_; }
  void setTotalPageCount(qint64 count);
  qint64 currentPageIndex() const { return currentPageIndex_; }

  // UIViewController:
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  bool prefersStatusBarHidden() const override { return true; }
  // UIScrollViewDelegate:
  void scrollViewDidScroll(UIScrollView& scrollView) override;

private:
  void buildViews();
  void configContentView();
  void setScrollViewContentDataSource();
  // The page of `slot` (0, 1, 2) showing picture `pageIndex`; null without pictures.
  std::shared_ptr<TvZoomScrollView> zoomScrollViewWithPageIndex(qint64 pageIndex, int slot);
  void tapImageView();

  std::shared_ptr<UIPageControl> pageControl_;
  std::shared_ptr<UIScrollView> scrollView_;
  QList<CommunityImage> imageModels_;
  std::vector<std::shared_ptr<TvZoomScrollView>> arrayImageView_;
  std::vector<std::shared_ptr<TvZoomScrollView>> contentViews_;
  qint64 totalPageCount_ = 0;
  qint64 currentPageIndex_ = 0;
};

#pragma once
// What a scroll view tells its delegate, and asks it. Tables and collection views pass these on to their own
// delegates, which derive from this.

#include "UIGeometry.h"

#include <memory>

class UIScrollView;
class UIView;

// Every method is optional; the defaults do nothing.
class UIScrollViewDelegate {
public:
  virtual ~UIScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(UIScrollView& scrollView) {}
  virtual void scrollViewWillBeginDragging(UIScrollView& scrollView) {}
  // `targetContentOffset` is where the content will come to rest; the delegate may move it.
  virtual void scrollViewWillEndDragging(UIScrollView& scrollView, const CGPoint& velocity,
                                         CGPoint* targetContentOffset) {}
  virtual void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) {}
  virtual void scrollViewWillBeginDecelerating(UIScrollView& scrollView) {}
  virtual void scrollViewDidEndDecelerating(UIScrollView& scrollView) {}
  virtual void scrollViewDidEndScrollingAnimation(UIScrollView& scrollView) {}
  virtual std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView& scrollView) { return nullptr; }
  virtual void scrollViewWillBeginZooming(UIScrollView& scrollView, UIView* view) {}
  virtual void scrollViewDidZoom(UIScrollView& scrollView) {}
  virtual void scrollViewDidEndZooming(UIScrollView& scrollView, UIView* view, CGFloat atScale) {}
  virtual bool scrollViewShouldScrollToTop(UIScrollView& scrollView) { return true; }
  virtual void scrollViewDidScrollToTop(UIScrollView& scrollView) {}
};

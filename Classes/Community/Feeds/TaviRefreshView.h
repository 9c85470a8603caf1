#pragma once
// The pull-to-refresh and pull-up-to-load-more controller of a community list: not a view, it watches one scroll
// view (which tells it of scrolling and of the end of each drag), drives the header and footer status views and
// asks its delegate to refresh or to load more. A pull past 65 points released refreshes; a pull 50 points past
// the end released loads more while the list has a next page. While either status view loads, nothing else
// starts. During a refresh the scroll view's frame sits 50 points below its place at rest until the delegate's
// finish handler runs.
//
// The scroll view owns this controller (or its owner owns both), so the controller keeps a plain pointer to it.

#include "TaviLoadStatusView.h"
#include "TaviRefreshViewDelegate.h"

#include <memory>

class UIScrollView;

class TaviRefreshView : public std::enable_shared_from_this<TaviRefreshView> {
public:
  static constexpr double kBeginPullHeight = 65;
  static constexpr double kLoadMorePullHeight = 50;
  static constexpr double kRefreshingInset = 50;
  static constexpr double kReturnDuration = 0.5;

  // The status views are made from the frame (its width, and its height for their place).
  TaviRefreshView(const CGRect& frame, UIScrollView* scrollView);
  TaviRefreshView(const TaviRefreshView&) = delete;
  TaviRefreshView& operator=(const TaviRefreshView&) = delete;

  std::shared_ptr<TaviLoadStatusView> headView() const { return headView_; }
  std::shared_ptr<TaviLoadStatusView> footView() const { return footView_; }
  std::weak_ptr<TaviRefreshViewDelegate> refreshDelegate() const { return refreshDelegate_; }
  void setRefreshDelegate(std::weak_ptr<TaviRefreshViewDelegate> delegate) { refreshDelegate_ = std::move(delegate); }
  double startLocation() const { return startLocation_; }
  void setStartLocation(double y) { startLocation_ = y; }
  UIScrollView* refreshScrollView() const { return refreshScrollView_; }
  // Also takes the scroll view's frame y as the place at rest.
  void setRefreshScrollView(UIScrollView* scrollView);
  double beginPullHeight() const { return beginPullHeight_; }

  void refreshScrollViewDidScroll(UIScrollView& scrollView, bool haveNextPage);
  void refreshScrollViewDidEndDragging(UIScrollView& scrollView, bool haveNextPage);
  // The end of the content is on screen.
  static bool isBeginScrollBottom(const UIScrollView& scrollView);
  // Pulled at least 50 points past the end.
  static bool isScrollToBottom(const UIScrollView& scrollView);

private:
  std::shared_ptr<TaviLoadStatusView> loadStatusViewWithFrame(const CGRect& frame, bool isPull) const;
  bool isLoading() const;
  void scrollHead(UIScrollView& scrollView);
  void scrollFoot(UIScrollView& scrollView, bool haveNextPage);
  // Whether a refresh started (or the delegate ended it at once).
  void startRefresh(UIScrollView& scrollView);
  void startLoadMore();
  // The finish handler of a refresh or a load-more: `done` takes status 3, `other` status 0.
  TaviRefreshViewDelegate::FinishHandler finishHandler(bool refresh);
  void moveScrollViewTo(double y, bool animated);

  std::shared_ptr<TaviLoadStatusView> headView_;
  std::shared_ptr<TaviLoadStatusView> footView_;
  std::weak_ptr<TaviRefreshViewDelegate> refreshDelegate_;
  double startLocation_ = 0;
  UIScrollView* refreshScrollView_ = nullptr;
  double beginPullHeight_ = kBeginPullHeight;
};

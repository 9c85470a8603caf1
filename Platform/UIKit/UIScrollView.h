#pragma once
// A view whose bounds origin (the content offset) moves under the finger. Tables, collection views, pagers and the
// photo zoom are built on it. Its pan recognizer drags the content from any touch inside it, controls included:
// touches on the content are held back for a moment (delaysContentTouches), and a content touch already under
// way is cancelled once the drag begins (canCancelContentTouches, touchesShouldCancelInContentView). Touches that
// reach the scroll view itself become taps for subclasses. While a finger drags or the content is still moving
// on its own, the main run loop runs in the tracking mode, so default-mode timers wait and common-mode ones keep
// firing. Motion after a drag (deceleration, paging, bounce back) and animated offsets run on the run loop's clock.

#include "UIScrollViewDelegate.h"
#include "UIView.h"

#include "Foundation/CallbackList.h"
#include "Foundation/RunLoop.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

class RefreshHeader;
class RefreshFooter;

class UIPanGestureRecognizer;
class UIPinchGestureRecognizer;
class UIScrollViewPanGestureRecognizer;
class UIScrollViewDelayedTouchesBeganGestureRecognizer;

class UIScrollView : public UIView {
public:
  using OffsetObserver = std::function<void(const CGPoint& oldOffset, const CGPoint& newOffset)>;
  using SizeObserver = std::function<void(const CGSize& oldSize, const CGSize& newSize)>;
  using DraggingObserver = std::function<void(bool dragging)>;

  // Rates per millisecond of the speed left after a drag, as the phone's constants.
  static constexpr double UIScrollViewDecelerationRateNormal = 0.998;
  static constexpr double UIScrollViewDecelerationRateFast = 0.99;

  explicit UIScrollView(const CGRect& frame = {});
  ~UIScrollView() override;

  std::weak_ptr<UIScrollViewDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<UIScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }

  CGPoint contentOffset() const { return bounds().topLeft(); }
  void setContentOffset(const CGPoint& offset);
  // Animated: moves over 0.3 s and ends with didEndScrollingAnimation.
  void setContentOffset(const CGPoint& offset, bool animated);
  CGSize contentSize() const { return contentSize_; }
  // A list at rest past the end of its new content comes back to that end.
  void setContentSize(const CGSize& size);
  UIEdgeInsets contentInset() const { return contentInset_; }
  void setContentInset(const UIEdgeInsets& inset);
  UIEdgeInsets scrollIndicatorInsets() const { return scrollIndicatorInsets_; }
  void setScrollIndicatorInsets(const UIEdgeInsets& insets) { scrollIndicatorInsets_ = insets; }

  // The resting range of the offset for the current content, size and insets.
  CGPoint minimumContentOffset() const;
  CGPoint maximumContentOffset() const;

  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
  bool isPagingEnabled() const { return pagingEnabled_; }
  void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
  bool bounces() const { return bounces_; }
  void setBounces(bool bounces) { bounces_ = bounces; }
  bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
  void setAlwaysBounceVertical(bool bounce) { alwaysBounceVertical_ = bounce; }
  bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
  void setAlwaysBounceHorizontal(bool bounce) { alwaysBounceHorizontal_ = bounce; }
  bool isDirectionalLockEnabled() const { return directionalLockEnabled_; }
  void setDirectionalLockEnabled(bool enabled) { directionalLockEnabled_ = enabled; }
  bool scrollsToTop() const { return scrollsToTop_; }
  void setScrollsToTop(bool scrollsToTop) { scrollsToTop_ = scrollsToTop; }
  bool showsHorizontalScrollIndicator() const { return showsHorizontalScrollIndicator_; }
  void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontalScrollIndicator_ = shows; }
  bool showsVerticalScrollIndicator() const { return showsVerticalScrollIndicator_; }
  void setShowsVerticalScrollIndicator(bool shows) { showsVerticalScrollIndicator_ = shows; }
  double decelerationRate() const { return decelerationRate_; }
  void setDecelerationRate(double rate) { decelerationRate_ = rate; }
  bool delaysContentTouches() const { return delaysContentTouches_; }
  void setDelaysContentTouches(bool delays) { delaysContentTouches_ = delays; }
  bool canCancelContentTouches() const { return canCancelContentTouches_; }
  void setCanCancelContentTouches(bool can) { canCancelContentTouches_ = can; }
  // Whether a drag may take a touch that `view` (content) is already tracking; false leaves it to the view and
  // the content stays where it is. Every view gives its touch up by default, controls included.
  virtual bool touchesShouldCancelInContentView(UIView* view) const { return true; }
  // Drags the content; its delegate may let it work together with other recognizers.
  std::shared_ptr<UIPanGestureRecognizer> panGestureRecognizer() const;

  // A finger is down on the content (tracking), has moved it (dragging), or it moves on its own (decelerating).
  bool isTracking() const { return tracking_; }
  bool isDragging() const { return dragging_; }
  bool isDecelerating() const { return decelerating_; }
  // How far the current or last drag (a finger's or the wheel's) asked to move the content, as offset: positive y
  // pulls it up, towards its end. Counted before the edges hold the content back, so a list that cannot move
  // still tells which way it was pulled.
  CGPoint dragTravel() const { return dragTravel_; }
  bool isZooming() const { return zooming_; }
  bool isZoomBouncing() const { return false; }

  CGFloat minimumZoomScale() const { return minimumZoomScale_; }
  void setMinimumZoomScale(CGFloat scale) { minimumZoomScale_ = scale; }
  CGFloat maximumZoomScale() const { return maximumZoomScale_; }
  void setMaximumZoomScale(CGFloat scale) { maximumZoomScale_ = scale; }
  CGFloat zoomScale() const { return zoomScale_; }
  // Clamped to the minimum and maximum; needs viewForZoomingInScrollView from the delegate.
  void setZoomScale(CGFloat scale, bool animated = false);
  // Zooms so that `rect` (in the zoomed view's coordinates) fills the bounds as far as the scales allow.
  void zoomToRect(const CGRect& rect, bool animated);
  bool bouncesZoom() const { return bouncesZoom_; }
  void setBouncesZoom(bool bounces) { bouncesZoom_ = bounces; }

  // Scrolls just enough to show `rect` (content coordinates).
  void scrollRectToVisible(const CGRect& rect, bool animated);
  // What a status-bar tap does when scrollsToTop is on and the delegate agrees.
  bool scrollToTop();
  // Stops deceleration or an offset animation where the content stands.
  void stopScrolling();

  // The desktop's wheel and touchpad. A wheel gesture is a drag without a finger: its first step begins dragging
  // (the delegate and the dragging observers hear of it, the loop runs in the tracking mode), each step moves the
  // content by `delta` (points of offset), and its end is a release without speed, so paging views settle on a
  // page and a pulled list springs back. The content stops at the start; past the end of an axis that bounces it
  // goes on as under a finger, at half pace and at most kWheelPullLimit, so that what loads on a pull past the end
  // loads for the wheel too. No touch is made, so nothing is tapped or selected. A view that a finger is
  // tracking takes no wheel, nor one that has no room along the delta's main axis, unless its load-more footer
  // waits for a pull towards the end.
  static constexpr CGFloat kWheelPullLimit = 80;
  bool canScrollByWheel(const CGPoint& delta) const;
  void scrollByWheel(const CGPoint& delta);
  void endWheelScrolling();
  bool isWheelScrolling() const { return wheelScrolling_; }

  // Observers see every change, whoever made it (pull-to-refresh controls watch these), for as long as the
  // subscription is kept.
  [[nodiscard]] Subscription addContentOffsetObserver(OffsetObserver observer);
  [[nodiscard]] Subscription addContentSizeObserver(SizeObserver observer);
  [[nodiscard]] Subscription addDraggingObserver(DraggingObserver observer);

  // Pull-to-refresh controls: setting one adds it as a subview; null removes it.
  std::shared_ptr<RefreshHeader> refreshHeader() const { return refreshHeader_; }
  void setRefreshHeader(std::shared_ptr<RefreshHeader> header);
  std::shared_ptr<RefreshFooter> refreshFooter() const { return refreshFooter_; }
  void setRefreshFooter(std::shared_ptr<RefreshFooter> footer);

  // UIResponder:
  void touchesBegan(const UITouchList& touches, UIEvent* event) override;
  void touchesMoved(const UITouchList& touches, UIEvent* event) override;
  void touchesEnded(const UITouchList& touches, UIEvent* event) override;
  void touchesCancelled(const UITouchList& touches, UIEvent* event) override;
  QString className() const override { return QStringLiteral("UIScrollView"); }

protected:
  // Subclasses may refuse a drag their content should not take (e.g. to leave it to an enclosing pager).
  virtual bool canBeginDragging(const CGPoint& travel, const UITouch& touch) const;
  // Subclasses lay out their content for the new offset here (tables and collection views tile).
  virtual void contentOffsetDidChange() {}
  // A touch that ended without dragging; tables select rows with it. Location in content coordinates.
  virtual void tapDidEnd(const CGPoint& location) {}
  virtual void tapDidBegin(const CGPoint& location) {}
  virtual void tapDidCancel() {}
  // Whether a touch at `location` (content coordinates) starts a drag of the content; false hands it on.
  virtual bool shouldBeginDragAt(const CGPoint& location) const { return true; }

  void notifyDidScroll();

private:
  friend class UIScrollViewPanGestureRecognizer;
  enum class Motion { None, Decelerating, Bouncing, Paging, Animating, Zooming };
  struct VelocitySample {
    double time;
    CGPoint location;
  };

  std::shared_ptr<UIScrollViewDelegate> liveDelegate() const { return delegate_.lock(); }
  void applyContentOffset(const CGPoint& offset);
  bool canScrollHorizontally() const;
  bool canScrollVertically() const;
  CGPoint clampedOffset(const CGPoint& offset) const;
  // Offset under the finger: beyond the edges it moves at half the finger's pace when bouncing.
  CGPoint rubberBandedOffset(const CGPoint& proposed) const;
  // Where a wheel step of `delta` takes the content from where it stands.
  CGPoint wheelOffset(const CGPoint& delta) const;
  CGPoint currentVelocity() const;
  // The pan recognizer's side: a finger landed, moved, the centroid jumped, a drag may start, it may not.
  void dragTouchDown(UITouch& touch, const CGPoint& location);
  void dragTouchMoved(const CGPoint& location);
  void dragAnchorMoved(const CGPoint& by);
  void dragRefused();
  // Two fingers may drag and zoom at once.
  bool isOwnPinch(const UIGestureRecognizer& recognizer) const;
  void dragTouchesReset();
  void handlePan();
  void followFinger(const CGPoint& location);
  void beginDragging();
  void endDragging(const CGPoint& velocity);
  CGPoint pagingTarget(const CGPoint& velocity) const;
  CGPoint decelerationTarget(const CGPoint& velocity) const;
  void startMotion(Motion motion, const CGPoint& target, double duration);
  void stepMotion();
  void finishMotion(bool completed);
  void stopMotionTimer();
  void setTrackingMode(bool tracking);
  void applyZoomScale(CGFloat scale);
  // Where the offset rests for a zoomed content of `zoomedContent` size: `proposed` kept inside the range.
  CGPoint zoomedOffset(const CGPoint& proposed, const CGSize& zoomedContent) const;
  void startZoomAnimation(CGFloat scale, const CGPoint& offset, double duration);
  std::shared_ptr<UIView> zoomingView();
  void handlePinch(UIPinchGestureRecognizer& pinch);

  std::weak_ptr<UIScrollViewDelegate> delegate_;
  CGSize contentSize_;
  UIEdgeInsets contentInset_;
  UIEdgeInsets scrollIndicatorInsets_;
  bool scrollEnabled_ = true;
  bool pagingEnabled_ = false;
  bool bounces_ = true;
  bool alwaysBounceVertical_ = false;
  bool alwaysBounceHorizontal_ = false;
  bool directionalLockEnabled_ = false;
  bool scrollsToTop_ = true;
  bool showsHorizontalScrollIndicator_ = true;
  bool showsVerticalScrollIndicator_ = true;
  double decelerationRate_ = UIScrollViewDecelerationRateNormal;
  bool delaysContentTouches_ = true;
  bool canCancelContentTouches_ = true;

  bool tracking_ = false;
  bool dragging_ = false;
  bool decelerating_ = false;
  bool zooming_ = false;
  bool holdsTrackingMode_ = false;
  // The touch stopped moving content: it neither selects nor taps.
  bool caughtMotion_ = false;
  // A touch reached the scroll view's own touch methods and may end as a tap.
  bool tapTracking_ = false;
  bool wheelScrolling_ = false;
  // Touch bookkeeping, in window coordinates so that the moving content does not disturb it.
  CGPoint touchStart_;
  CGPoint offsetAtTouchStart_;
  CGPoint dragTravel_;
  enum class Lock { None, Horizontal, Vertical } lock_ = Lock::None;
  std::vector<VelocitySample> samples_;

  Motion motion_ = Motion::None;
  CGPoint motionFrom_;
  CGPoint motionTo_;
  CGPoint motionVelocity_;
  double motionStart_ = 0;
  double motionDuration_ = 0;
  CGFloat zoomFrom_ = 1;
  CGFloat pinchStartScale_ = 1;
  CGFloat zoomTo_ = 1;
  Subscription motionTimer_;

  CGFloat minimumZoomScale_ = 1;
  CGFloat maximumZoomScale_ = 1;
  CGFloat zoomScale_ = 1;
  bool bouncesZoom_ = true;

  CallbackList<const CGPoint&, const CGPoint&> offsetObservers_;
  CallbackList<const CGSize&, const CGSize&> sizeObservers_;
  CallbackList<bool> draggingObservers_;

  std::shared_ptr<UIScrollViewPanGestureRecognizer> pan_;
  std::shared_ptr<UIPinchGestureRecognizer> pinch_;
  std::shared_ptr<UIScrollViewDelayedTouchesBeganGestureRecognizer> touchDelay_;
  std::shared_ptr<RefreshHeader> refreshHeader_;
  std::shared_ptr<RefreshFooter> refreshFooter_;
};

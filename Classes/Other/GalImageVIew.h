#pragma once
// One page of the photo browser: shows its picture fitted to the page (animated pictures play), scrolls a picture
// taller than the page vertically, zooms it between half and double size by pinching, toggles normal and double
// size by a double tap, and hands a single tap to its delegate once the double tap has failed.

#include "GalImageViewDelegate.h"

#include "UIKit/AnimatedImageView.h"
#include "UIKit/UIGestureRecognizer.h"

#include <memory>

class UIScrollView;
class UIPinchGestureRecognizer;

class GalImageVIew : public AnimatedImageView, public UIGestureRecognizerDelegate {
public:
  static constexpr double kMinimumScale = 0.5;
  static constexpr double kMaximumScale = 2;
  static constexpr double kDoubleTapDuration = 0.5;

  explicit GalImageVIew(const CGRect& frame = {});
  GalImageVIew(const GalImageVIew&) = delete;
  GalImageVIew& operator=(const GalImageVIew&) = delete;

  std::weak_ptr<GalImageViewDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<GalImageViewDelegate> delegate) { delegate_ = std::move(delegate); }
  // The zoom factor last applied, clamped; 1 when made. Paging away resets the view but keeps this.
  double lastScale() const { return lastScale_; }
  void setLastScale(double scale) { lastScale_ = scale; }
  // The vertical scroller of a picture taller than the page, and its image view; null otherwise.
  std::shared_ptr<UIScrollView> scrollView() const { return scrollView_; }
  std::shared_ptr<UIImageView> scrollImgV() const { return scrollImgV_; }
  // The black zoom layer over the page and the zoomed copy of the picture in it; null until the first zoom.
  std::shared_ptr<UIScrollView> scaleScrollView() const { return scaleScrollView_; }
  std::shared_ptr<UIImageView> scaleImgV() const { return scaleImgV_; }

  void scaleImageViewAction(UIPinchGestureRecognizer& pinch);
  void setScaleImageWithScale(double scale);
  void singleClick(UIGestureRecognizer& tap);
  void doubleClick(UIGestureRecognizer& tap);
  // Drops the zoom layer; the next zoom builds it anew.
  void resetView();

  // AnimatedImageView:
  void layoutSubviews() override;
  void didMoveToWindow() override;
  QString className() const override { return QStringLiteral("GalImageVIew"); }

  // UIGestureRecognizerDelegate:
  bool gestureRecognizerShouldRecognizeSimultaneously(UIGestureRecognizer& recognizer,
                                                      UIGestureRecognizer& otherGestureRecognizer) override;

private:
  void makeZoomLayer();
  void layoutTallPicture(double heightForWidth);
  void removeTallPicture();

  std::weak_ptr<GalImageViewDelegate> delegate_;
  double lastScale_ = 1;
  std::shared_ptr<UIScrollView> scrollView_;
  std::shared_ptr<UIImageView> scrollImgV_;
  std::shared_ptr<UIScrollView> scaleScrollView_;
  std::shared_ptr<UIImageView> scaleImgV_;
  std::shared_ptr<UIPinchGestureRecognizer> pinch_;
};

/*
 * Shows a full-screen picture with a thumbnail and a progress ring while it loads. The view is its
 * own loader delegate: progress reports drive the ring, and success or failure hides it and sets
 * how far an enclosing scroll view may zoom. A loaded picture is then fitted to the screen's
 * width.
 */
#include "TvImageProgressView.h"

#include "TaviShowToast.h"

#include "UIKit/UIImage.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIScrollView.h"

std::shared_ptr<TvImageProgressView> TvImageProgressView::make(const CGRect& frame) {
  auto view = std::make_shared<TvImageProgressView>(frame);
  // The delegate is the view's own shared pointer, which does not exist yet inside the
  // constructor; hence this maker.
  view->setImageLoaderDelegate(view);
  return view;
}

TvImageProgressView::TvImageProgressView(const CGRect& frame) : TaviImageView(frame) {
  addSubview(progressView_);
  progressView_->setProgress(0);
  centreThumbnailAndRing();
}

QSize TvImageProgressView::pixelSizeShown() const {
  const UIScreen& screen = UIScreen::mainScreen();
  const double factor = screen.scale() * kDecodedZoom;
  return QSize(int(screen.bounds().width() * factor), int(screen.bounds().height() * factor));
}

// True only when the picture is neither cached nor already set; either one makes the thumbnail and
// the ring needless.
bool TvImageProgressView::ifNeedShowThumImage() const { return !isCached() && !image(); }

void TvImageProgressView::centreThumbnailAndRing() {
  const CGRect box = frame();
  // Thumbnail and ring sit the same distance above and below the middle, so this must run again
  // when the frame changes.
  if (thumImageView_) thumImageView_->setCenter(CGPoint(box.width() / 2, box.height() / 2 - kCentreShift));
  progressView_->setCenter(CGPoint(box.width() / 2, box.height() / 2 + kCentreShift));
}

void TvImageProgressView::setThumImageViewUrl(const QString& urlString) {
  if (!ifNeedShowThumImage()) {
    if (thumImageView_) thumImageView_->setHidden(true);
    return;
  }
  if (!thumImageView_) {
    thumImageView_ = TaviImageView::imageViewWithFrame(CGRect(0, 0, kThumbnailSide, kThumbnailSide));
    // A new thumbnail stays hidden until startImageLoad() decides whether it is needed; one that
    // already exists is shown again at once.
    thumImageView_->setHidden(true);
    thumImageView_->setContentMode(UIViewContentMode::ScaleAspectFill);
    thumImageView_->setClipsToBounds(true);
    addSubview(thumImageView_);
  } else {
    thumImageView_->setHidden(false);
  }
  centreThumbnailAndRing();
  thumImageView_->setImageURL(urlString, thumImageView_->image());
}

void TvImageProgressView::startImageLoad() {
  // Read before startLoading(), which may change the answer, so the choice rests on what was there
  // before the load.
  const bool waiting = ifNeedShowThumImage();
  startLoading();
  centreThumbnailAndRing();
  if (thumImageView_) thumImageView_->setHidden(!waiting);
  progressView_->setHidden(!waiting);
}

void TvImageProgressView::cancelImageLoad() {
  cancelLoading();
  progressView_->setHidden(true);
}

// Null when the view has no superview or one of another kind, so callers test the result before
// touching the zoom.
UIScrollView* TvImageProgressView::enclosingScrollView() const { return dynamic_cast<UIScrollView*>(superview()); }

void TvImageProgressView::taviImageViewLoadedImageSizePercent(float fraction, TaviImageView&) {
  progressView_->setProgress(fraction);
  progressView_->setNeedsDisplay();
}

void TvImageProgressView::taviImageViewLoadedImage(TaviImageView& imageView) {
  progressView_->setHidden(true);
  if (thumImageView_) thumImageView_->setHidden(true);
  resetSizeWithURLImage(imageView);
  if (auto* scrollView = enclosingScrollView()) scrollView->setMaximumZoomScale(kMaximumZoom);
}

void TvImageProgressView::taviImageViewFailedToLoadImage(TaviImageView&, const NSError& error) {
  // Without a loaded picture there is nothing to enlarge, so zooming in is switched off.
  if (auto* scrollView = enclosingScrollView()) scrollView->setMaximumZoomScale(1.0);
  progressView_->setHidden(true);
  TaviShowToast::showFetchResultTipWithError(error);
}

void TvImageProgressView::resetSizeWithURLImage(TaviImageView& imageView) {
  if (thumImageView_) thumImageView_->setHidden(true);
  // While the user is zoomed in the frame is left alone, as resetting it would disturb the
  // enlarged picture.
  if (auto* scrollView = enclosingScrollView(); scrollView && scrollView->zoomScale() > 1.0) return;
  const auto picture = imageView.image();
  // The width is a divisor below, so a picture without width must stop here.
  if (!picture || picture->size().width() <= 0) return;
  const CGRect screen = UIScreen::mainScreen().bounds();
  // Keeps the proportions at full screen width: on a 320 by 480 screen a 640 by 480 picture
  // becomes 240 high and starts at 240 - 120 = 120, centred vertically.
  const int height = int(screen.width() * picture->size().height() / picture->size().width());
  imageView.setFrame(CGRect(0, screen.height() / 2 - height / 2, screen.width(), height));
}

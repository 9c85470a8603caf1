/*
 * Shows one picture as a page that can be scrolled when tall, zoomed by pinch or double tap, and
 * tapped once to notify the delegate. Layout decides whether the picture needs a vertical
 * scroller. Zooming puts a separate black layer with its own copy of the picture view on top,
 * built on first use and dropped after a double tap back to normal size. Pinch and double tap both
 * go through setScaleImageWithScale and share lastScale_, the zoom reached so far.
 */
#include "GalImageVIew.h"

#include "HandOffScrollView.h"

#include "Foundation/SystemLog.h"
#include "Foundation/WeakSelf.h"
#include "UIKit/UIPinchGestureRecognizer.h"
#include "UIKit/UIScrollView.h"
#include "UIKit/UITapGestureRecognizer.h"
#include "UIKit/UIViewAnimation.h"

#include <algorithm>

GalImageVIew::GalImageVIew(const CGRect& frame) : AnimatedImageView(frame) {
  setUserInteractionEnabled(true);
  // Kept as a member because the simultaneous-recognition test compares against this very
  // recognizer.
  pinch_ = std::make_shared<UIPinchGestureRecognizer>([this](UIGestureRecognizer& recognizer) {
    scaleImageViewAction(static_cast<UIPinchGestureRecognizer&>(recognizer));
  });
  addGestureRecognizer(pinch_);

  auto singleTap = std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer& tap) { singleClick(tap); });
  addGestureRecognizer(singleTap);
  auto doubleTap = std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer& tap) { doubleClick(tap); });
  doubleTap->setNumberOfTapsRequired(2);
  addGestureRecognizer(doubleTap);
  // A single tap counts only once the double tap has failed; otherwise the first tap of a zoom
  // would also reach the delegate as a click.
  singleTap->requireGestureRecognizerToFail(doubleTap);
}

void GalImageVIew::didMoveToWindow() {
  AnimatedImageView::didMoveToWindow();
  // The page is its pinch's delegate; a weak reference to it exists only once it is owned, and touches only
  // reach it in a window.
  if (pinch_->delegate()) return;
  // While nothing owns the page yet the lock gives null, and the next move to a window tries
  // again.
  if (auto self = weakSelf(this).lock()) pinch_->setDelegate(self);
}

bool GalImageVIew::gestureRecognizerShouldRecognizeSimultaneously(UIGestureRecognizer& recognizer,
                                                                  UIGestureRecognizer& otherGestureRecognizer) {
  // The scrollers around and inside the page have pinches of their own that zoom nothing; they must not take
  // the page's pinch away.
  return &recognizer == pinch_.get() && dynamic_cast<UIPinchGestureRecognizer*>(&otherGestureRecognizer);
}

// Tall pictures

void GalImageVIew::layoutSubviews() {
  AnimatedImageView::layoutSubviews();
  const auto picture = image();
  const CGSize page = bounds().size();
  if (!picture || picture->size().width() <= 0 || page.width() <= 0) {
    removeTallPicture();
    return;
  }
  // A 400 by 1600 picture has a ratio of 4, so on a 320 by 480 page it would be 1280 high and gets
  // the scroller; a 400 by 300 one needs just 240 and does without.
  const double heightForWidth = picture->size().height() / picture->size().width();
  if (heightForWidth * page.width() > page.height()) layoutTallPicture(heightForWidth);
  else removeTallPicture();
}

void GalImageVIew::layoutTallPicture(double heightForWidth) {
  const CGSize page = bounds().size();
  const CGSize content(page.width(), heightForWidth * page.width());
  if (!scrollView_) {
    scrollView_ = std::make_shared<HandOffScrollView>(bounds());
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollImgV_ = std::make_shared<UIImageView>();
    scrollView_->addSubview(scrollImgV_);
    // An open zoom layer has to stay above the scroller, or the tall picture would cover the
    // zoomed one.
    if (scaleScrollView_) insertSubviewBelow(scrollView_, scaleScrollView_.get());
    else addSubview(scrollView_);
    // Runs for a new scroller alone, so a later layout pass does not send the reader back to the
    // top.
    scrollView_->setContentOffset(CGPointZero);
  }
  scrollView_->setFrame(bounds());
  scrollView_->setContentSize(content);
  scrollImgV_->setImage(image());
  scrollImgV_->setFrame(CGRect(CGPointZero, content));
}

// Layout calls this on each pass that finds no tall picture, so having no scroller is the normal
// case. Clearing both pointers makes the next tall picture build a fresh one.
void GalImageVIew::removeTallPicture() {
  if (!scrollView_) return;
  scrollView_->removeFromSuperview();
  scrollView_.reset();
  scrollImgV_.reset();
}

// Zooming

void GalImageVIew::makeZoomLayer() {
  const CGSize page = bounds().size();
  scaleScrollView_ = std::make_shared<HandOffScrollView>(CGRect(CGPointZero, page));
  // The opaque black hides the unzoomed picture underneath, which would otherwise show around the
  // edges of the aspect-fitted copy.
  scaleScrollView_->setBackgroundColor(Qt::black);
  scaleScrollView_->setBounces(false);
  scaleScrollView_->setShowsHorizontalScrollIndicator(false);
  scaleScrollView_->setShowsVerticalScrollIndicator(false);
  scaleScrollView_->setContentSize(page);
  addSubview(scaleScrollView_);
  scaleImgV_ = std::make_shared<UIImageView>(CGRect(CGPointZero, page));
  scaleImgV_->setImage(image());
  scaleImgV_->setContentMode(UIViewContentMode::ScaleAspectFit);
  scaleScrollView_->addSubview(scaleImgV_);
}

void GalImageVIew::setScaleImageWithScale(double scale) {
  const double applied = std::clamp(scale, kMinimumScale, kMaximumScale);
  // The clamped value is stored, not the requested one, so pinching on past a limit builds up no
  // excess that must be undone before the zoom moves again.
  lastScale_ = applied;
  if (!scaleScrollView_) makeZoomLayer();
  scaleImgV_->setTransform(CGAffineTransformMakeScale(applied, applied));
  const CGSize page = bounds().size();
  if (applied <= 1) {
    // Back from a zoom the layer may still be scrolled; the picture must sit in the middle of the page.
    scaleScrollView_->setContentOffset(CGPointZero);
    scaleImgV_->setCenter(CGPoint(page.width() / 2, page.height() / 2));
    // At page size or below there is nothing to scroll, and an empty content size says so.
    scaleScrollView_->setContentSize(CGSizeZero);
    return;
  }
  // The frame already includes the transform set above, so these are the zoomed sizes.
  const double width = scaleImgV_->frame().width();
  const double height = std::max(scaleImgV_->frame().height(), page.height());
  bringSubviewToFront(scaleScrollView_.get());
  scaleImgV_->setCenter(CGPoint(width / 2, height / 2));
  scaleScrollView_->setContentSize(CGSize(width, height));
  // Half of the overhang on each axis keeps the middle of the picture in view. On a 320 by 480
  // page at zoom 2 the content is 640 by 960 and the offset 160, 240.
  scaleScrollView_->setContentOffset(CGPoint((width - page.width()) / 2, (height - page.height()) / 2));
}

void GalImageVIew::scaleImageViewAction(UIPinchGestureRecognizer& pinch) {
  NSLog(QStringLiteral("--------%1").arg(pinch.scale(), 0, 'f', 6));
  // Each step adds its change to the zoom reached so far.
  setScaleImageWithScale(pinch.scale() - 1 + lastScale_);
  // The recognizer's scale is cumulative, so without this reset the next step would add the same
  // change again. From zoom 1.5 a reading of 1.2 gives 1.7, and the next reading starts from 1.
  pinch.setScale(1);
}

void GalImageVIew::doubleClick(UIGestureRecognizer&) {
  // Any zoom above 1 goes back to 1, and anything else goes to 2.
  lastScale_ = lastScale_ > 1 ? 1 : 2;
  const double target = lastScale_;
  const auto weak = weakSelf(this);
  UIViewAnimation::animateWithDuration(
      kDoubleTapDuration, [this, target] { setScaleImageWithScale(target); },
      [weak](bool) {
        // The page may be gone when the animation ends, and a pinch may have changed the zoom
        // meanwhile; the layer is dropped only if the page still exists and still rests at 1.
        auto self = weak.lock();
        if (self && self->lastScale_ == 1) self->resetView();
      });
}

// Uncovers the page's own picture. It leaves lastScale_ alone, and the next zoom builds a new
// layer.
void GalImageVIew::resetView() {
  if (!scaleScrollView_) return;
  scaleScrollView_->setHidden(true);
  scaleScrollView_->removeFromSuperview();
  scaleScrollView_.reset();
  scaleImgV_.reset();
}

void GalImageVIew::singleClick(UIGestureRecognizer&) {
  if (auto delegate = delegate_.lock()) delegate->galImageVIewSingleClick(*this);
}

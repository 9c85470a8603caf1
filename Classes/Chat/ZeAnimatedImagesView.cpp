/*
 * Two stacked image views take turns: bringNextImage flips to the view that is out of use, gives
 * it a random picture from the delegate and hands both to panAndFade. scheduleSwaps arms the timer
 * that repeats this and re-arms it after a swap. The picture count is cached from the delegate, so
 * a changed count needs reloadData. currentImageIndex_ is -1 while no picture is chosen, which
 * lets the first draw take any index.
 */
#include "ZeAnimatedImagesView.h"

#include "Foundation/RunLoop.h"
#include "UIKit/UIViewAnimation.h"

#include <QRandomGenerator>

namespace {
// The image views overhang the view so that the pan never shows an edge.
constexpr double kOverhangX = -495;
constexpr double kOverhangY = -150;
constexpr double kOverhangGrowth = 300;
constexpr double kPanDistance = 525;
constexpr unsigned kPanJitter = 150;
constexpr unsigned kMinScalePercent = 115;
constexpr unsigned kMaxScalePercent = 120;

const UIViewAnimationOptions kSwapOptions =
    UIViewAnimationOptions::AllowUserInteraction | UIViewAnimationOptions::BeginFromCurrentState;
} // namespace

ZeAnimatedImagesView::ZeAnimatedImagesView(const CGRect& frame) : UIView(frame) { makeImageViews(); }

void ZeAnimatedImagesView::makeImageViews() {
  const CGRect area(kOverhangX, kOverhangY, bounds().width() + kOverhangGrowth, bounds().height() + kOverhangGrowth);
  for (auto& view : imageViews_) {
    view = std::make_shared<UIImageView>(area);
    view->setContentMode(UIViewContentMode::ScaleAspectFill);
    view->setClipsToBounds(false);
    addSubview(view);
  }
}

void ZeAnimatedImagesView::setDelegate(const std::shared_ptr<ZeAnimatedImagesViewDelegate>& delegate) {
  if (delegate_.lock() == delegate)
    return;
  delegate_ = delegate;
  totalImages_ = delegate ? delegate->animatedImagesNumberOfImages(*this) : 0;
}

void ZeAnimatedImagesView::startAnimating() {
  if (animating_)
    return;
  animating_ = true;
  bringNextImage();
  scheduleSwaps();
}

void ZeAnimatedImagesView::reloadData() {
  auto delegate = delegate_.lock();
  totalImages_ = delegate ? delegate->animatedImagesNumberOfImages(*this) : 0;
  bringNextImage();
  scheduleSwaps();
}

void ZeAnimatedImagesView::scheduleSwaps() {
  // With fewer than two pictures there is nothing to swap; dropping the subscription also ends a
  // timer left from a larger count.
  if (totalImages_ < 2) {
    imageSwappingTimer_.reset();
    return;
  }
  imageSwappingTimer_ = RunLoop::main().schedule(timePerImage(), TimerModes::Default, [weak = weakSelf(this)] {
    if (auto self = weak.lock()) {
      self->bringNextImage();
      self->scheduleSwaps();
    }
  });
}

qint64 ZeAnimatedImagesView::nextImageIndex() const {
  // The redraw loop below could not end with a single picture. Zero pictures are turned away in
  // bringNextImage before this runs.
  if (totalImages_ == 1)
    return 0;
  qint64 index = currentImageIndex_;
  while (index == currentImageIndex_)
    index = randomIntBetweenNumber(0, unsigned(totalImages_ - 1));
  return index;
}

void ZeAnimatedImagesView::bringNextImage() {
  auto delegate = delegate_.lock();
  // A lone picture already on show is not faded in again.
  if (!delegate || totalImages_ == 0 || (totalImages_ == 1 && currentImageIndex_ == 0))
    return;
  UIImageView& hidden = *imageViews_[currentImageViewIndex_];
  currentImageViewIndex_ = 1 - currentImageViewIndex_;
  UIImageView& shown = *imageViews_[currentImageViewIndex_];
  currentImageIndex_ = nextImageIndex();
  shown.setImage(delegate->animatedImagesViewImageAtIndex(*this, std::size_t(currentImageIndex_)));
  panAndFade(shown, hidden);
}

void ZeAnimatedImagesView::panAndFade(UIImageView& shown, UIImageView& hidden) {
  const double scale = randomIntBetweenNumber(kMinScalePercent, kMaxScalePercent) / 100.0;
  // Gives 375 to 525 points.
  const double move = kPanDistance - randomIntBetweenNumber(0, kPanJitter);
  auto shownView = sharedSelf(&shown);
  auto hiddenView = sharedSelf(&hidden);
  // At the default 20 s this lasts 22.1 s, so the pan is still moving while the next swap fades
  // the view out.
  UIViewAnimation::animateWithDuration(timePerImage() + kFadeDuration + kFadeDelay, 0, kSwapOptions, [shownView, scale, move] {
    shownView->setTransform(CGAffineTransformTranslate(CGAffineTransformMakeScale(scale, scale), move, 0));
  });
  // The outgoing view gets its transform back once faded out, so its next pan starts from rest.
  UIViewAnimation::animateWithDuration(
      kFadeDuration, kFadeDelay, kSwapOptions,
      [shownView, hiddenView] {
        shownView->setAlpha(1);
        hiddenView->setAlpha(0);
      },
      [hiddenView](bool) { hiddenView->setTransform(CGAffineTransform()); });
}

void ZeAnimatedImagesView::stopAnimating() {
  if (!animating_)
    return;
  // The timer goes first so that no swap starts during the fade.
  imageSwappingTimer_.reset();
  auto first = imageViews_[0];
  auto second = imageViews_[1];
  UIViewAnimation::animateWithDuration(
      kFadeDuration, 0, UIViewAnimationOptions::BeginFromCurrentState,
      [first, second] {
        first->setAlpha(0);
        second->setAlpha(0);
      },
      [weak = weakSelf(this)](bool) {
        if (auto self = weak.lock()) {
          // Forgetting the index lets a lone picture pass the check in bringNextImage on the next
          // start.
          self->currentImageIndex_ = -1;
          self->animating_ = false;
        }
      });
}

unsigned ZeAnimatedImagesView::randomIntBetweenNumber(unsigned a, unsigned b) {
  if (b < a)
    std::swap(a, b);
  // Both ends count: 115 and 120 give a remainder of 0 to 5.
  return a + QRandomGenerator::global()->generate() % (b - a + 1);
}

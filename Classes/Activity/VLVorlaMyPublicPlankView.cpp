/*
 * Plays a chain of timed image fades over a veil, then calls a stored callback. countDownAnimation
 * opens the chain, the next two stages each schedule their own fades and their successor, and
 * start hands control back. The stages last 1.5 s, 1.2 s and 1.5 s, which must add up to
 * kCountDownSeconds. Pending steps sit in steps_ until a cancel empties it or the view goes.
 */
#include "VLVorlaMyPublicPlankView.h"

#include "Foundation/RunLoop.h"
#include "Foundation/WeakSelf.h"
#include "Other/VLPalette.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UIViewAnimation.h"

namespace {

// The phone's duration for an animation that names none.
constexpr double kPlankDefaultDuration = 0.2;

void fadePlankImage(const std::shared_ptr<UIImageView>& image, double alpha, double duration, double delay) {
  UIViewAnimation::animateWithDuration(duration, delay, UIViewAnimationOptions::None,
                                       [image, alpha] { image->setAlpha(alpha); });
}

}  // namespace

VLVorlaMyPublicPlankView::VLVorlaMyPublicPlankView(const CGRect& frame) : UIView(frame) {
  setBackgroundColor(VLPalette::kVeil);
  const CGFloat H = frame.height();
  countDownRingImageView_ = centredImage(QStringLiteral("countDownRing"), 0.02 * H);
  countDownRingImageView_->setContentMode(UIViewContentMode::ScaleToFill);
  count3ImageView_ = centredImage(QStringLiteral("countDown3"), 0.3 * H);
  count2ImageView_ = centredImage(QStringLiteral("countDown2"), 0.3 * H);
  count1ImageView_ = centredImage(QStringLiteral("countDown1"), 0.3 * H);
  startImageView_ = centredImage(QStringLiteral("start"), 0.2 * H);
  // At alpha 0 these four wait for their fades, so only the ring shows for the first 0.5 s.
  for (const auto& image : {count3ImageView_, count2ImageView_, count1ImageView_, startImageView_}) image->setAlpha(0);
}

std::shared_ptr<UIImageView> VLVorlaMyPublicPlankView::centredImage(const QString& name, CGFloat side) {
  const CGPoint middle = bounds().center();
  auto image = std::make_shared<UIImageView>(CGRect(middle.x() - side / 2, middle.y() - side / 2, side, side));
  image->setContentMode(UIViewContentMode::ScaleAspectFit);
  image->setImage(UIImage::imageNamed(name));
  addSubview(image);
  return image;
}

void VLVorlaMyPublicPlankView::after(double delay, std::function<void(VLVorlaMyPublicPlankView&)> step) {
  // The closure holds the view weakly, so a pending step does not keep a discarded view alive; the
  // locked pointer then keeps it alive until the step returns.
  steps_.push_back(RunLoop::main().schedule(delay, TimerModes::Default, [weak = weakSelf(this), step = std::move(step)] {
    if (auto self = weak.lock()) step(*self);
  }));
}

// A fade that starts after `delay`: a second animation of a view begun at once would cut its first one short.
void VLVorlaMyPublicPlankView::fadeLater(const std::shared_ptr<UIImageView>& image, double alpha, double duration,
                                         double delay) {
  after(delay,
        [image, alpha, duration](VLVorlaMyPublicPlankView&) { fadePlankImage(image, alpha, duration, 0); });
}

void VLVorlaMyPublicPlankView::countDownAnimation(std::function<void()> finished) {
  finished_ = std::move(finished);
  const CGFloat side = 0.4 * bounds().height();
  const CGPoint middle = bounds().center();
  auto ring = countDownRingImageView_;
  // Both frames share one centre, so the ring spreads evenly: for a height of 600 it grows from 12
  // to 240.
  UIViewAnimation::animateWithDuration(
      0.5, [ring, side, middle] { ring->setFrame(CGRect(middle.x() - side / 2, middle.y() - side / 2, side, side)); });
  fadeLater(count3ImageView_, 1, kPlankDefaultDuration, 0.5);
  after(1.5, [](VLVorlaMyPublicPlankView& self) { self.countDown3Animation(); });
}

void VLVorlaMyPublicPlankView::countDown3Animation() {
  fadePlankImage(count3ImageView_, 0, 0.1, 0);
  fadeLater(count2ImageView_, 1, 1.0, 0.1);
  // The fade-in begun at 0.1 s lasts 1.0 s, so 1.1 s is the earliest this fade-out can start
  // without cutting it short.
  fadeLater(count2ImageView_, 0, 0.1, 1.1);
  after(1.2, [](VLVorlaMyPublicPlankView& self) { self.countDown2Animation(); });
}

void VLVorlaMyPublicPlankView::countDown2Animation() {
  fadePlankImage(count1ImageView_, 1, 1.0, 0);
  fadeLater(count1ImageView_, 0, 0.1, 1.0);
  fadeLater(startImageView_, 1, kPlankDefaultDuration, 1.1);
  after(1.5, [](VLVorlaMyPublicPlankView& self) { self.start(); });
}

void VLVorlaMyPublicPlankView::start() {
  // Emptying the member before the call makes isCountingDown false inside the callback, and the
  // local copy keeps the function alive while it runs.
  auto finished = std::move(finished_);
  finished_ = nullptr;
  if (finished) finished();
}

void VLVorlaMyPublicPlankView::cancelCountDown() {
  finished_ = nullptr;
  // This drops only fades not yet begun; those already running are removed image by image below.
  steps_.clear();
  for (const auto& image :
       {countDownRingImageView_, count3ImageView_, count2ImageView_, count1ImageView_, startImageView_}) {
    UIViewAnimation::removeAllAnimations(*image);
  }
}

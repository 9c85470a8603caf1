#include "GifView.h"

#include "Foundation/WeakSelf.h"

#include "UIKit/AnimatedImageView.h"

GifView::GifView(const CGRect& frame) : UIView(frame) {}

GifView::~GifView() { stopAnimating(); }

double GifView::framePeriod(double frameZeroDelay) {
  // A zero or tiny delay follows the image views' rule, so the timer never spins.
  return AnimatedImageView::playableDelay(frameZeroDelay) / kPeriodDivisor;
}

void GifView::loadData(const QByteArray& data) {
  gifProperties_ = QVariantMap{{QStringLiteral("{GIF}"), QVariantMap{{QStringLiteral("LoopCount"), 0}}}};
  frames_ = std::make_unique<AnimatedImageFrames>(data);
  stopAnimating();
  if (count() == 0) return;
  const double period = framePeriod(frames_->firstDelay());
  // The timer must not keep a view alive that nobody holds any more; the destructor stops it.
  const auto weak = weakSelf(this);
  timer_ = NSTimer::scheduledTimer(
      period, true,
      [weak](NSTimer&) {
        if (auto self = weak.lock()) self->play();
      },
      TimerModes::Default);
  timer_->fire();
}

void GifView::play() {
  if (count() == 0) return;
  index_ = (index_ + 1) % count();
  auto shown = frames_->frame(int(index_));
  // A frame that does not decode ended the sequence before it: start again.
  if (!shown) {
    index_ = 0;
    shown = frames_->frame(0);
  }
  layer().setContents(shown);
}

void GifView::stopAnimating() {
  if (timer_) timer_->invalidate();
  timer_.reset();
}

void GifView::removeFromSuperview() {
  stopAnimating();
  UIView::removeFromSuperview();
}

void GifView::willMoveToSuperview(UIView* newSuperview) {
  // Also when removed through a plain view pointer.
  if (!newSuperview) stopAnimating();
  UIView::willMoveToSuperview(newSuperview);
}

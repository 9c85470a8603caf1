/*
 * Pans a very wide strip back and forth using three picture views, above a prompt and an end
 * button. While the timer runs, each tick calls scroll, which moves position_ by direction_, has
 * placePictures put the views around the new offset and then animates the scroll view there.
 * position_ and direction_ survive stopScrolling, so a later start goes on from the same place. A
 * tap on the button goes to the delegate.
 */
#include "VLVorlaMyActivityStepingBackgrounView.h"

#include "Other/VLFontScale.h"
#include "Foundation/NSTimer.h"
#include "Foundation/WeakSelf.h"
#include "Other/VLPalette.h"
#include "UIKit/CALayer.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScrollView.h"

#include <cmath>

namespace {

// Tiles around the shown one: the one in sight, the next, and one more while the pan animates.
constexpr int kReusedPictures = 3;

}  // namespace

VLVorlaMyActivityStepingBackgrounView::VLVorlaMyActivityStepingBackgrounView(const CGRect& frame) : UIView(frame) {
  setBackgroundColor(Qt::white);
  // The strip comes first because the prompt is placed below its frame.
  addStrip();
  addPromptAndButton();
}

VLVorlaMyActivityStepingBackgrounView::~VLVorlaMyActivityStepingBackgrounView() { stopScrolling(); }

void VLVorlaMyActivityStepingBackgrounView::addStrip() {
  const CGFloat W = frame().width();
  const CGFloat H = frame().height();
  scrollView_ = std::make_shared<UIScrollView>(CGRect(0, 0, W, 0.4 * H));
  scrollView_->setUserInteractionEnabled(false);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setBounces(false);
  scrollView_->setPagingEnabled(false);
  scrollView_->setScrollsToTop(false);
  scrollView_->setContentSize(CGSize(kPictureCount * W, 0.4 * H));
  auto picture = UIImage::imageNamed(QStringLiteral("stepBackground"));
  for (int i = 0; i < kReusedPictures; ++i) {
    auto view = std::make_shared<UIImageView>(CGRect(0, 0, W, 0.4 * H));
    view->setImage(picture);
    view->setContentMode(UIViewContentMode::ScaleAspectFill);
    view->setClipsToBounds(true);
    view->setAlpha(0.8);
    scrollView_->addSubview(view);
    pictureViews_.push_back(view);
  }
  // Starts at the left edge of the last picture: at width 375 this is 999 * 375 = 374625.
  position_ = qint32(std::floor((kPictureCount - 1) * W));
  // Set before placePictures, which reads the direction to choose its first tile.
  direction_ = -kScrollStep;
  placePictures(position_);
  scrollView_->setContentOffset(CGPoint(position_, 0));
  addSubview(scrollView_);
}

void VLVorlaMyActivityStepingBackgrounView::addPromptAndButton() {
  const CGFloat W = frame().width();
  const CGFloat H = frame().height();
  promptLabel_ = std::make_shared<UILabel>(CGRect(0, scrollView_->frame().bottom() + 40, W, 0.1 * H));
  promptLabel_->setText(QStringLiteral("好身材,跑出来"));
  promptLabel_->setTextAlignment(NSTextAlignment::Center);
  promptLabel_->setTextColor(VLPalette::kLabelText);
  promptLabel_->setFont(UIFont::systemFontOfSize(0.8 * promptLabel_->frame().height()));
  promptLabel_->setAdjustsFontSizeToFitWidth(true);
  addSubview(promptLabel_);
  // Heights and gaps add up to 0.6 * H + 120, so the button stays inside the view from a height of
  // 300 on.
  stopButton_ = std::make_shared<UIButton>(CGRect(0.3 * W, promptLabel_->frame().bottom() + 80, 0.4 * W, 0.1 * H));
  stopButton_->setBackgroundColor(Qt::white);
  stopButton_->setTitle(QStringLiteral("结束计步"), UIControlState::Normal);
  stopButton_->setTitleColor(VLPalette::kAccentText, UIControlState::Normal);
  stopButton_->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kLargeTitle));
  stopButton_->layer().setBorderWidth(1);
  stopButton_->layer().setBorderColor(VLPalette::kDeepAccent);
  stopButton_->layer().setCornerRadius(0.05 * H);
  stopButton_->addTarget(
      this,
      [this](UIControl&) {
        // The delegate is held weakly, so a tap after it is gone does nothing.
        if (auto delegate = delegate_.lock()) delegate->stopStep();
      },
      UIControlEvents::TouchUpInside);
  addSubview(stopButton_);
}

void VLVorlaMyActivityStepingBackgrounView::startScrolling() {
  if (timer_) return;
  // A weak reference keeps the timer from holding the view alive; if the view is gone at a tick,
  // the timer ends itself.
  auto self = weakSelf(this);
  timer_ = NSTimer::scheduledTimer(kScrollInterval, true, [self](NSTimer& timer) {
    if (auto view = self.lock()) {
      view->scroll();
    } else {
      timer.invalidate();
    }
  });
}

void VLVorlaMyActivityStepingBackgrounView::stopScrolling() {
  if (timer_) timer_->invalidate();
  // Clearing the pointer lets startScrolling make a new timer, as it returns early while one is
  // set.
  timer_.reset();
}

void VLVorlaMyActivityStepingBackgrounView::scroll() {
  const qint32 far = qint32(std::floor((kPictureCount - 1) * frame().width()));
  // The turn comes one tick after passing an end: from 0 the position goes to -5, and the next
  // tick turns it back to 0. Standing exactly on an end does not turn it.
  if (position_ < 0) {
    direction_ = kScrollStep;
  } else if (position_ > far) {
    direction_ = -kScrollStep;
  }
  position_ += direction_;
  placePictures(position_);
  scrollView_->setContentOffset(CGPoint(position_, 0), true);
}

// At width 375 and offset 1000 the view shows 1000 to 1375, within tiles 2 and 3. Falling, the
// views take tiles 1 to 3; rising, tiles 2 to 4. They all carry the same picture, so changing the
// left edge is enough.
void VLVorlaMyActivityStepingBackgrounView::placePictures(CGFloat offset) {
  const CGFloat W = frame().width();
  // Without a width there are no tiles, and the division below would be by zero.
  if (W <= 0) return;
  // One tile back when falling, so the tile the pan moves into is already there.
  const int first = int(std::floor(offset / W)) - (direction_ < 0 ? 1 : 0);
  for (int i = 0; i < int(pictureViews_.size()); ++i) {
    CGRect tile = pictureViews_[i]->frame();
    tile.moveLeft((first + i) * W);
    pictureViews_[i]->setFrame(tile);
  }
}

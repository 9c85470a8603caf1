/*
 * Lays out the plank panel and turns hundredths of a second into its clock text and the dot's
 * rotation. The constructor builds the subviews, then places them with layOutFace and layOutTexts,
 * in that order because the texts hang from the bottom of the face; compactLayout repeats the pair
 * with smaller sizes. While timing, the owner calls startTiming, then showTime for each tick, then
 * stopTiming. The view measures no time itself: it shows what it is given, and angle_ holds only
 * the dot's last position.
 */
#include "VLVorlaMyPublicFitnessBehindView.h"

#include "Other/VLPalette.h"
#include "Other/VLServerNumber.h"

#include "VLActivityPage.h"

#include "Other/VLScreenClass.h"
#include "Other/VLFontScale.h"
#include "UIKit/CALayer.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

#include <numbers>

namespace {

CGFloat plankDotSide() {
  if (VLScreenClass::isNarrow()) return 6;
  return VLScreenClass::isPlus() ? 7.5 : 7;
}

}  // namespace

// Integer division drops the whole hours from the minutes and the whole minutes from the seconds.
// For t = 366105 the minutes are 61 - 60 = 1, the seconds 3661 - 3660 = 1 and the rest 5, giving
// "01:01:05". A value of 360000 would read as zero again, so callers with outside values clamp to
// kLongestShownTime first.
QString VLVorlaMyPublicFitnessBehindView::timeText(qint64 t) {
  const long minutes = long(t / 6000 - (t / 360000) * 60);
  const long seconds = long(t / 100 - (t / 6000) * 60);
  return QString::asprintf("%02li:%02li:%02li", minutes, seconds, long(t % 100));
}

VLVorlaMyPublicFitnessBehindView::VLVorlaMyPublicFitnessBehindView(const CGRect& frame) : UIView(frame) {
  setBackgroundColor(Qt::white);
  plankLabel_ = VLActivityPage::label(CGRect(10, 10, 100, 20), VLPalette::kSecondaryText, VLFontScale::kFootnote);
  plankLabel_->setText(QStringLiteral("平板支撑"));
  addSubview(plankLabel_);
  shareButton_ = VLActivityPage::fitnessShareButton(frame.width(), [this] {
    if (auto delegate = delegate_.lock()) delegate->share();
  });
  addSubview(shareButton_);
  timeView_ = std::make_shared<UIImageView>();
  timeView_->setContentMode(UIViewContentMode::ScaleAspectFit);
  timeView_->setImage(UIImage::imageNamed(QStringLiteral("time_gray")));
  addSubview(timeView_);
  rotationView_ = std::make_shared<UIImageView>();
  rotationView_->setContentMode(UIViewContentMode::ScaleAspectFit);
  rotationView_->setImage(UIImage::imageNamed(QStringLiteral("countDown")));
  rotationView_->setHidden(true);
  addSubview(rotationView_);
  timeLabel_ =
      VLActivityPage::label(CGRect(), VLPalette::kFitnessOrange, VLFontScale::kCallout, NSTextAlignment::Center);
  timeLabel_->setAdjustsFontSizeToFitWidth(true);
  timeLabel_->setText(timeText(0));
  addSubview(timeLabel_);
  restLabel_ =
      VLActivityPage::label(CGRect(), VLPalette::kSecondaryText, VLFontScale::kMediumTitle, NSTextAlignment::Center);
  restLabel_->setAdjustsFontSizeToFitWidth(true);
  restLabel_->setText(QStringLiteral("每组间隔间注意休息哦!"));
  addSubview(restLabel_);
  heighestRecordLabel_ =
      VLActivityPage::label(CGRect(), VLPalette::kDeepAccent, VLFontScale::kMediumTitle, NSTextAlignment::Center);
  heighestRecordLabel_->setAdjustsFontSizeToFitWidth(true);
  heighestRecordLabel_->setText(QStringLiteral("最高纪录00:00:00"));
  addSubview(heighestRecordLabel_);
  layOutFace(frame.height() / 2, CGSize(66, 30), plankDotSide());
  layOutTexts(15);
}

// The frame is set with the transform at identity and the anchor in the middle, because both take
// part in how a layer's frame maps to its position. Moving the anchor to (5, 5) afterwards keeps
// the position and shifts the dot 4.5 of its sides up and left of the pivot. That diagonal is an
// eighth of a turn before 12 o'clock, which is why kStartAngle is 750 of 6000 steps.
void VLVorlaMyPublicFitnessBehindView::layOutFace(CGFloat side, const CGSize& timeSize, CGFloat dotSide) {
  const CGFloat W = frame().width();
  timeView_->setFrame(CGRect(W / 2 - side / 2, 20, side, side));
  timeView_->layer().setCornerRadius(side / 2);
  const CGPoint centre = timeView_->frame().center();
  // The dot turns about a point five of its sizes from its origin, near the face's centre.
  rotationView_->setTransform(CGAffineTransformIdentity);
  rotationView_->layer().setAnchorPoint(CGPointMake(0.5, 0.5));
  rotationView_->setFrame(CGRect(centre.x() - 4, centre.y() + 4, dotSide, dotSide));
  rotationView_->layer().setAnchorPoint(CGPointMake(5, 5));
  timeLabel_->setFrame(CGRect(centre.x() - timeSize.width() / 2, centre.y() - 5, timeSize.width(), timeSize.height()));
}

void VLVorlaMyPublicFitnessBehindView::layOutTexts(CGFloat gap) {
  const CGFloat W = frame().width();
  restLabel_->setFrame(CGRect(W / 2 - 100, timeView_->frame().bottom() + 15, 200, 20));
  heighestRecordLabel_->setFrame(CGRect(W / 2 - 100, restLabel_->frame().bottom() + gap, 200, 20));
}

// Sizes come from the current frame, so the panel must have its new frame before this is called.
// At 144 points high the face is 57.6 points wide.
void VLVorlaMyPublicFitnessBehindView::compactLayout() {
  layOutFace(0.4 * frame().height(), CGSize(40, 30), 3.5);
  timeLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kSmallCaption));
  restLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kBody));
  heighestRecordLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kFootnote));
  layOutTexts(10);
}

void VLVorlaMyPublicFitnessBehindView::setBehindViewData(double topRecord) {
  heighestRecordLabel_->setText(QStringLiteral("最高纪录 ") +
                                timeText(VLServerNumber::clamped(topRecord, 0, kLongestShownTime)));
}

void VLVorlaMyPublicFitnessBehindView::startTiming() {
  angle_ = kStartAngle;
  timeLabel_->setText(timeText(0));
  timeView_->setImage(UIImage::imageNamed(QStringLiteral("time_yellow")));
  rotationView_->setHidden(false);
  startAnimation();
}

void VLVorlaMyPublicFitnessBehindView::stopTiming() {
  rotationView_->setHidden(true);
  timeLabel_->setText(timeText(0));
  timeView_->setImage(UIImage::imageNamed(QStringLiteral("time_gray")));
}

// The remainder keeps the angle within one turn however long the attempt lasts. At 1500 hundredths
// angle_ is 2250, a rotation of 135 degrees; less the 45 degrees of the start, the dot stands at 3
// o'clock after 15 seconds.
void VLVorlaMyPublicFitnessBehindView::showTime(qint64 hundredths) {
  timeLabel_->setText(timeText(hundredths));
  angle_ = kStartAngle + double(hundredths % qint64(kStepsPerTurn));
  startAnimation();
}

// Sets an absolute rotation from angle_ rather than adding to the last one, so skipped ticks cause
// no drift.
void VLVorlaMyPublicFitnessBehindView::startAnimation() {
  rotationView_->setTransform(CGAffineTransformMakeRotation(2 * std::numbers::pi * angle_ / kStepsPerTurn));
}

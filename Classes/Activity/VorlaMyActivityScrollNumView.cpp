/*
 * Lays out a row of digit badges and rolls them from one number to the next. didConfigFinish must
 * come before setNumber, which only works on badges already built. Both take single digits from
 * numberValue_ through digitFromNum.
 */
#include "VorlaMyActivityScrollNumView.h"

#include "UIKit/UIViewAnimation.h"

VorlaMyActivityScrollNumView::VorlaMyActivityScrollNumView(const CGRect& frame) : UIView(frame) {}

// Drops index digits from the right and returns the next: for 472, index 1 gives 7 and index 3
// gives 0.
qint32 VorlaMyActivityScrollNumView::digitFromNum(qint32 number, qint32 index) {
  for (qint32 i = 0; i < index; ++i) number /= 10;
  return number % 10;
}

void VorlaMyActivityScrollNumView::didConfigFinish() {
  if (numberCount <= 0) return;
  const double width = bounds().width();
  const double height = bounds().height();
  const double space = spaceBetweenDigitWidth;
  // The badges fill the middle half of the row.
  const double badgeWidth = (width / 2 - (numberCount + 1) * space) / numberCount;
  for (qint32 i = 0; i < numberCount; ++i) {
    auto badge = std::make_shared<VLVorlaMyActivityScrollDigitView>(
        CGRect(width / 4 + (i + 1) * space + i * badgeWidth, 2, badgeWidth, height - 10));
    badge->digitFont = digitFont;
    badge->didConfigFinish();
    badge->setDigitAndCommit(digitIndex(i));
    if (digitColor) badge->digitLabel()->setTextColor(*digitColor);
    numberViews_.push_back(badge);
    addSubview(badge);
  }
}

void VorlaMyActivityScrollNumView::setNumber(qint32 number, qint32 animationType, double animationTime) {
  for (qint32 i = 0; i < qint32(numberViews_.size()); ++i) {
    const qint32 digit = digitFromNum(number, i);
    if (digit == digitIndex(i)) continue;
    if (animationType == 1) {
      numberViews_[i]->setDigitFromLast(digit);
    } else if (animationType == 0) {
      numberViews_[i]->setDigit(digit, 0);
    }
  }
  // The copied pointers keep the badges alive until the animation ends.
  const auto badges = numberViews_;
  std::vector<quint64> rolls;
  for (const auto& badge : badges) rolls.push_back(badge->rollCount());
  UIViewAnimation::animateWithDuration(
      animationTime,
      [badges] {
        for (const auto& badge : badges) badge->commitChange();
      },
      [badges, rolls](bool) {
        for (size_t i = 0; i < badges.size(); ++i) badges[i]->settle(rolls[i]);
      });
  // Set last, because digitIndex in the loop above must still read the old number.
  numberValue_ = number;
}

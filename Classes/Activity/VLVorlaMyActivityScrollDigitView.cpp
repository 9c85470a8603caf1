/*
 * Draws one digit on a rounded plate and rolls it to another by moving a taller, multi-line label
 * behind the plate's clipping edge. didConfigFinish must run first, because the other steps use
 * the label and the digit height it creates. A roll then goes setDigit or setDigitFromLast,
 * commitChange, and finally settle with the rollCount read after the roll was prepared.
 */
#include "VLVorlaMyActivityScrollDigitView.h"

#include "Other/VLPalette.h"
#include "UIKit/TextMeasure.h"

namespace {


}  // namespace

VLVorlaMyActivityScrollDigitView::VLVorlaMyActivityScrollDigitView(const CGRect& frame) : UIView(frame) {}

void VLVorlaMyActivityScrollDigitView::didConfigFinish() {
  const CGSize eight = TextMeasure::sizeWithAttributes(QStringLiteral("8"), digitFont);
  digitHeight_ = eight.height();
  const double plateWidth = eight.width() + 5;
  const double plateHeight = eight.height() + 10;
  plate_ = std::make_shared<UIView>(
      CGRect((bounds().width() - plateWidth) / 2, (bounds().height() - plateHeight) / 2, plateWidth, plateHeight));
  plate_->layer().setCornerRadius(plateWidth / 2);
  plate_->setClipsToBounds(true);
  plate_->setBackgroundColor(VLPalette::kAccent);
  addSubview(plate_);

  // The height of 20 is provisional: setDigitAndCommit below replaces it with the measured digit
  // height.
  digitLabel_ = std::make_shared<UILabel>(CGRect(2, restingLabelY(), plateWidth - 4, 20));
  digitLabel_->setTextAlignment(NSTextAlignment::Center);
  digitLabel_->setTextColor(VLPalette::kText);
  digitLabel_->setFont(digitFont);
  plate_->addSubview(digitLabel_);
  setDigitAndCommit(digit_);
}

// For a digit 30 high this gives 5, the middle of its plate of 40. commitChange and
// setDigitAndCommit share it, so settling does not make the digit jump.
double VLVorlaMyActivityScrollDigitView::restingLabelY() const { return digitHeight_ / 2 - 10; }

void VLVorlaMyActivityScrollDigitView::setDigitAndCommit(qint32 digit) {
  digitLabel_->setText(QString::number(digit));
  digitLabel_->setNumberOfLines(1);
  CGRect frame = digitLabel_->frame();
  frame.moveTop(restingLabelY());
  frame.setHeight(digitHeight_);
  digitLabel_->setFrame(frame);
  digit_ = digit;
}

// From 8 to 2 the lines are 8, 9, 0, 1, 2. `to` must lie in 0 to 9, or the loop never meets it.
QString VLVorlaMyActivityScrollDigitView::rollText(qint32 to, qint32 from) {
  QStringList lines{QString::number(from)};
  for (qint32 d = from; d != to;) {
    d = (d + 1) % 10;
    lines.append(QString::number(d));
  }
  return lines.join(u'\n');
}

void VLVorlaMyActivityScrollDigitView::setDigit(qint32 digit, qint32 from) {
  if (digit == from) {
    setDigitAndCommit(digit);
    return;
  }
  const QString text = rollText(digit, from);
  const qint64 lines = text.count(u'\n') + 1;
  digitLabel_->setText(text);
  digitLabel_->setNumberOfLines(lines);
  CGRect frame = digitLabel_->frame();
  frame.moveTop(0);
  frame.setHeight(double(lines) * digitHeight_);
  digitLabel_->setFrame(frame);
  // The target is recorded before the slide, so settle and the next setDigitFromLast already work
  // from it.
  digit_ = digit;
  ++rolls_;
}

void VLVorlaMyActivityScrollDigitView::settle(quint64 roll) {
  if (roll == rolls_) setDigitAndCommit(digit_);
}

void VLVorlaMyActivityScrollDigitView::setDigitFromLast(qint32 digit) { setDigit(digit, digit_); }

void VLVorlaMyActivityScrollDigitView::commitChange() {
  CGRect frame = digitLabel_->frame();
  // Five lines of 30 make a label 150 high, so its top goes to 30 - 150 + 5 = -115 and the last
  // line, 120 further down, rests at 5.
  frame.moveTop(digitHeight_ - frame.height() + restingLabelY());
  digitLabel_->setFrame(frame);
}

#pragma once
// One amber digit badge of the rolling counter. A roll is prepared as a column of digits counting upward from
// the shown digit (wrapping from 9 to 0) and committed by sliding the column so that its last line rests where
// a settled digit does; committed inside a view animation, the slide is the visible roll. Once the roll has
// ended, `settle` puts the single digit back, so that no edge of the digit before it stays in sight.

#include "Other/VLFontScale.h"
#include "UIKit/UIFont.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIView.h"

#include <QColor>
#include <memory>

class VLVorlaMyActivityScrollDigitView : public UIView {
public:
  explicit VLVorlaMyActivityScrollDigitView(const CGRect& frame = {});

  // Builds the plate and the label; the font is read once, here.
  void didConfigFinish();
  void setDigitAndCommit(qint32 digit);
  void setDigit(qint32 digit, qint32 from);
  void setDigitFromLast(qint32 digit);
  void commitChange();
  // After roll number `roll` ended: the column becomes the one digit, unless a later roll has begun.
  void settle(quint64 roll);
  quint64 rollCount() const { return rolls_; }

  // The digits of a roll from `from` up to `to`, wrapping from 9 to 0; one line when they are equal.
  static QString rollText(qint32 to, qint32 from);

  qint32 digit() const { return digit_; }
  const std::shared_ptr<UILabel>& digitLabel() const { return digitLabel_; }
  UIFont digitFont = UIFont::systemFontOfSize(VLFontScale::kMediumTitle);

  QString className() const override { return QStringLiteral("VLVorlaMyActivityScrollDigitView"); }

private:
  double restingLabelY() const;

  qint32 digit_ = 0;
  quint64 rolls_ = 0;
  double digitHeight_ = 0.0;
  std::shared_ptr<UIView> plate_;
  std::shared_ptr<UILabel> digitLabel_;
};

/*
 * Builds the week strip: a caption and a hidden badge on top, the list of days below. The owner
 * passes the week in two separate calls: setWeekDays stores it for the list, and
 * setShowLaunchCardButton decides about the badge. Neither call does the other's work, and neither
 * reloads the list.
 */
#include "VLVorlaMyActivityMiddleView.h"

#include "VLVorlaMyActivityMiddleCollectionView.h"
#include "VLVorlaWeekDays.h"

#include "Other/VLScreenClass.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

VLVorlaMyActivityMiddleView::VLVorlaMyActivityMiddleView(const CGRect& frame) : UIView(frame) {
  const CGFloat w = frame.width();
  const CGFloat h = frame.height();
  setBackgroundColor(Qt::white);
  launchCardLabel_ = std::make_shared<UILabel>(CGRect(10, 10, 100, 20));
  launchCardLabel_->setText(QStringLiteral("本周打卡情况"));
  launchCardLabel_->setTextColor(VLPalette::kSecondaryText);
  launchCardLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kFootnote));
  addSubview(launchCardLabel_);
  launchCardButton_ = std::make_shared<UIButton>(CGRect(w - 70, 10, 55, 20));
  launchCardButton_->setTitle(QStringLiteral("已打卡"), UIControlState::Normal);
  launchCardButton_->setTitleColor(VLPalette::kSystemGrey, UIControlState::Normal);
  launchCardButton_->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kSmallCaption));
  // Half the button's height of 20, which makes its ends round.
  launchCardButton_->layer().setCornerRadius(10);
  launchCardButton_->layer().setBorderWidth(1);
  launchCardButton_->layer().setBorderColor(VLPalette::kFaintLine);
  // Starts hidden, since no week is known yet; setShowLaunchCardButton reveals it.
  launchCardButton_->setHidden(true);
  addSubview(launchCardButton_);
  const CGFloat gap = VLScreenClass::isNarrow() ? 5 : 10;
  // The caption ends at 30, so the list starts at 35 on narrow screens and at 40 on others. A day
  // cell needs 50 points of height, so `h` must be at least about 84 for 0.6 * h to hold it.
  vorlaMiddleCollectionView_ = VLVorlaMyActivityMiddleCollectionView::make(
      CGRect(30, launchCardLabel_->frame().bottom() + gap, w - 60, 0.6 * h));
  addSubview(vorlaMiddleCollectionView_);
}

QString VLVorlaMyActivityMiddleView::judgeWeekDay() const { return VLVorlaWeekDays::todayName(); }

void VLVorlaMyActivityMiddleView::setWeekDays(const QList<double>& weeksArray) {
  vorlaMiddleCollectionView_->setWeekDaysArray(weeksArray);
}

bool VLVorlaMyActivityMiddleView::offersCheckIn() const { return !launchCardButton_->isHidden(); }

void VLVorlaMyActivityMiddleView::setShowLaunchCardButton(const QList<double>& weeksArray) {
  if (VLVorlaWeekDays::todayIsMarked(weeksArray, judgeWeekDay())) launchCardButton_->setHidden(false);
}

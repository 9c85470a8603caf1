/*
 * Shows one day as a name above a check-in mark. The constructor builds both views without frames,
 * layoutSubviews places them from the current width, and setCollectionCell fills them from the row
 * and the week's list.
 */
#include "VLVorlaMyActivityMiddleCollectionViewCell.h"

#include "VLVorlaWeekDays.h"

#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"

VLVorlaMyActivityMiddleCollectionViewCell::VLVorlaMyActivityMiddleCollectionViewCell(const CGRect& frame)
    : UICollectionViewCell(frame) {
  weekLabel_ = std::make_shared<UILabel>();
  weekLabel_->setTextColor(VLPalette::kDeepAccent);
  weekLabel_->setTextAlignment(NSTextAlignment::Center);
  weekLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kBody));
  weekLabel_->setAdjustsFontSizeToFitWidth(true);
  launchCardImageView_ = std::make_shared<UIImageView>();
  launchCardImageView_->setContentMode(UIViewContentMode::ScaleAspectFit);
  contentView()->addSubview(weekLabel_);
  contentView()->addSubview(launchCardImageView_);
}

void VLVorlaMyActivityMiddleCollectionViewCell::layoutSubviews() {
  UICollectionViewCell::layoutSubviews();
  const CGFloat cw = bounds().width();
  weekLabel_->setFrame(CGRect(0, 0, cw, 20));
  // Centres the 20-point mark: at width 40 it runs from 10 to 30. Its lower edge is at 50, so a
  // lower cell would not hold it.
  launchCardImageView_->setFrame(CGRect(cw / 2 - 10, 30, 20, 20));
}

QString VLVorlaMyActivityMiddleCollectionViewCell::judgeWeekDay() const { return VLVorlaWeekDays::todayName(); }

// Text and image are both set on each call, so a reused cell keeps nothing of its former day. With
// the list {1, 0, 1}, row 2 is yellow, while rows 1 and 5 are grey, row 5 because it lies past the
// end.
void VLVorlaMyActivityMiddleCollectionViewCell::setCollectionCell(const QList<double>& weeksArray,
                                                                  const NSIndexPath& withIndexPath) {
  const int row = int(withIndexPath.row());
  const QString name = VLVorlaWeekDays::dayNames().value(row);
  const bool marked = row < weeksArray.size() && weeksArray.at(row) != 0;
  weekLabel_->setText(!weeksArray.isEmpty() && name == judgeWeekDay() ? QStringLiteral("今天") : name);
  launchCardImageView_->setImage(
      UIImage::imageNamed(marked ? QStringLiteral("launchImage_yellow") : QStringLiteral("launchImage_gray")));
}

/*
 * Builds one of two header layouts, chosen by the section number given at construction, and later
 * fills it with text. The caller passes the texts of both layouts each time, and the stored
 * section decides which are shown.
 */
#include "VLDayAccumulateVorlaSectionHeadView.h"

#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UILabel.h"

VLDayAccumulateVorlaSectionHeadView::VLDayAccumulateVorlaSectionHeadView(const CGRect& frame, qint64 andIndexPath)
    : UIView(frame), section_(andIndexPath) {
  setBackgroundColor(VLPalette::kPaleBackground);
  titleLabel_ = std::make_shared<UILabel>();
  titleLabel_->setTextColor(VLPalette::kLabelText);
  titleLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kBody));
  addSubview(titleLabel_);
  // Section 0 has one label across the width and leaves detailLabel_ null.
  if (section_ == 0) {
    titleLabel_->setFrame(CGRect(20, 10, frame.width() - 40, 20));
    return;
  }
  titleLabel_->setFrame(CGRect(30, 10, 120, 20));
  // Starts where the title ends, 30 + 120 = 150, and stops 20 points short of the right edge.
  detailLabel_ = std::make_shared<UILabel>(CGRect(150, 10, frame.width() - 170, 20));
  detailLabel_->setTextColor(VLPalette::kTaskOrange);
  detailLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kCaption));
  addSubview(detailLabel_);
}

void VLDayAccumulateVorlaSectionHeadView::setSectionData(const QString& title, const QString& andSetionTwotitle,
                                                         const QString& andDetail) {
  // Must come before any use of detailLabel_, which does not exist in section 0.
  if (section_ == 0) {
    titleLabel_->setText(title);
    return;
  }
  titleLabel_->setText(andSetionTwotitle);
  detailLabel_->setText(andDetail);
}

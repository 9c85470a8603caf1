/*
 * Lays out a fixed caption and, in the rest of the row, an editable text view. The typed text is
 * kept only in the text view; schoolName reads it from there on each call.
 */
#include "VLSchoolLocationHeadView.h"

#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIColor.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITextView.h"

VLSchoolLocationHeadView::VLSchoolLocationHeadView(const CGRect& frame) : UIView(frame) {
  locationLabel_ = std::make_shared<UILabel>(CGRect(20, 0, 80, 50));
  locationLabel_->setText(QStringLiteral("您的学校:"));
  locationLabel_->setTextAlignment(NSTextAlignment::Center);
  locationLabel_->setTextColor(VLPalette::kLabelText);
  locationLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kSmallTitle));
  addSubview(locationLabel_);

  // The caption ends at 20 + 80 = 100. On a 375 wide screen the text view is 375 - 100 - 80 = 195
  // wide, which leaves 80 free at the right.
  const double left = locationLabel_->frame().right();
  schoolNameTextView_ =
      std::make_shared<UITextView>(CGRect(left, 8, UIScreen::mainScreen().bounds().width() - left - 80, 34));
  schoolNameTextView_->setTintColor(VLPalette::kAccent);
  schoolNameTextView_->setTextColor(VLPalette::kText);
  schoolNameTextView_->setTextAlignment(NSTextAlignment::Left);
  schoolNameTextView_->setFont(UIFont::systemFontOfSize(VLFontScale::kSmallTitle));
  addSubview(schoolNameTextView_);
}

QString VLSchoolLocationHeadView::schoolName() const { return schoolNameTextView_->text(); }

void VLSchoolLocationHeadView::endEditing() { schoolNameTextView_->resignFirstResponder(); }

void VLSchoolLocationHeadView::allowEditing() { schoolNameTextView_->setEditable(true); }

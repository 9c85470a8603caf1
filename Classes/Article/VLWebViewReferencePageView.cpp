/*
 * Lays out an empty row from the width of the given frame; picture, title and date are filled in
 * through the getters. Frames are computed once, so a later change of width doesn't move them.
 */
#include "VLWebViewReferencePageView.h"

#include "Other/UITopLable.h"

#include "UIKit/UIColor.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIImageView.h"
#include "Other/VLPalette.h"
#include "Other/VLFontScale.h"

VLWebViewReferencePageView::VLWebViewReferencePageView(const CGRect& frame) : UIView(frame) {
  const CGFloat r = frame.width();
  referencePageImageView_ = std::make_shared<UIImageView>(CGRect(0, 10, 100, 75));
  // Fills the 100 by 75 box without distortion; the clipping below cuts off what sticks out.
  referencePageImageView_->setContentMode(UIViewContentMode::ScaleAspectFill);
  referencePageImageView_->setClipsToBounds(true);
  addSubview(referencePageImageView_);

  // Begins 7 right of the picture and ends 7 before the row's edge.
  referencePageLabel_ = std::make_shared<UITopLable>(CGRect(107, 10, r - 114, 70));
  referencePageLabel_->setVerticalAlignment(0);
  referencePageLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kCallout));
  referencePageLabel_->setTextColor(VLPalette::kText);
  referencePageLabel_->setNumberOfLines(2);
  addSubview(referencePageLabel_);

  // Its bottom, 85, is level with the picture's.
  referencePageTimeLabel_ = std::make_shared<UILabel>(CGRect(r - 60, 65, 100, 20));
  referencePageTimeLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kBody));
  referencePageTimeLabel_->setTextColor(VLPalette::kPlaceholder);
  addSubview(referencePageTimeLabel_);
}

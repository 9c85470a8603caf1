/*
 * Builds a section header whose colours, centred text and name are all settled in the constructor;
 * a later change to the group does not reach the label.
 */
#include "VLColumnHeadView.h"

#include "VLJudgeTwoSortIdModel.h"
#include "VLSortDetailHeadModel.h"

#include "Other/VLTwoSortModel.h"
#include "UIKit/UIColor.h"
#include "UIKit/UILabel.h"
#include "Other/VLPalette.h"

VLColumnHeadView::VLColumnHeadView(const CGRect& frame, const VLJudgeTwoSortIdModel& addSectionLabel)
    : UIView(frame),
      sectionHeadView_(std::make_shared<UIView>(frame)),
      sectionHeadLabel_(std::make_shared<UILabel>(frame)) {
  setBackgroundColor(VLPalette::kSeparator);
  sectionHeadView_->setBackgroundColor(VLPalette::kSectionBackground);
  sectionHeadLabel_->setTextAlignment(NSTextAlignment::Center);
  sectionHeadLabel_->setTextColor(VLPalette::kDetailText);
  const auto category = VLSortDetailHeadModel::getTwoSortModel(QJsonValue(addSectionLabel.ID));
  sectionHeadLabel_->setText(category ? category->name : QString());
  // The band goes in first so that the label lies over it; the other way round its background
  // would cover the text.
  addSubview(sectionHeadView_);
  addSubview(sectionHeadLabel_);
}

#pragma once
// A row of the activity detail page, laid out for the row it is made for: row 0 the title with "已有%d人参加",
// "地点:%@" and "时间:%@"; row 1 "简介" and the line-spaced introduction, as tall as the text needs.

#include "VLVorlaAddMainModel.h"

#include "UIKit/NSIndexPath.h"
#include "UIKit/UITableViewCell.h"

#include <memory>

class UILabel;

class VLVorlaAddActivityDetailTableViewCell : public UITableViewCell {
public:
  static constexpr CGFloat kFirstRowHeight = 80;

  VLVorlaAddActivityDetailTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                        const NSIndexPath& withIndexPath);

  // Row 1 stores its measured height in the model's cellHeight.
  void setVorlaAddActivityDetailCellWithModel(VLVorlaAddMainModel& model);

  std::shared_ptr<UILabel> activityTitleLabel() const { return activityTitleLabel_; }
  std::shared_ptr<UILabel> activityParticipantsLabel() const { return activityParticipantsLabel_; }
  std::shared_ptr<UILabel> activityPlaceLabel() const { return activityPlaceLabel_; }
  std::shared_ptr<UILabel> activityTimeLabel() const { return activityTimeLabel_; }
  std::shared_ptr<UILabel> activityBriefTitleLabel() const { return activityBriefTitleLabel_; }
  std::shared_ptr<UILabel> activityBriefLabel() const { return activityBriefLabel_; }

  // UIView:
  QString className() const override { return QStringLiteral("VLVorlaAddActivityDetailTableViewCell"); }

private:
  void buildFirstRow();
  void buildSecondRow();
  void setVorlaAddActivityDetailCellFrame();

  NSIndexPath indexPath_;
  std::shared_ptr<UILabel> activityTitleLabel_;
  std::shared_ptr<UILabel> activityParticipantsLabel_;
  std::shared_ptr<UILabel> activityPlaceLabel_;
  std::shared_ptr<UILabel> activityTimeLabel_;
  std::shared_ptr<UIView> separatorView_;
  std::shared_ptr<UILabel> activityBriefTitleLabel_;
  std::shared_ptr<UILabel> activityBriefLabel_;
};

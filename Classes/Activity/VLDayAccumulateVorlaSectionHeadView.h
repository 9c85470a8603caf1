#pragma once
// The header of a task group on "日积Vorla": section 0 "每日任务完成额外奖励", section 1 "完成任务快速升级" with
// "(首次做任务有惊喜哦!)" in orange, on light grey.

#include "UIKit/UIView.h"

#include <memory>

class UILabel;

class VLDayAccumulateVorlaSectionHeadView : public UIView {
public:
  static constexpr CGFloat kHeight = 40;

  VLDayAccumulateVorlaSectionHeadView(const CGRect& frame, qint64 andIndexPath);

  void setSectionData(const QString& title, const QString& andSetionTwotitle, const QString& andDetail);

  // UIView:
  QString className() const override { return QStringLiteral("VLDayAccumulateVorlaSectionHeadView"); }

private:
  qint64 section_ = 0;
  std::shared_ptr<UILabel> titleLabel_;
  std::shared_ptr<UILabel> detailLabel_;
};

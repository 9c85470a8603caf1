#pragma once
// A row of the praise list, 170 points high: who praised, "赞了你的评论", the quoted comment and the time.

#include "VLMyMessageViewCell.h"

class VLMyMessagePraiseModel;

class VLMyMessageThumbUpViewCell : public VLMyMessageViewCell {
public:
  static constexpr CGFloat kHeight = 170;

  void setMessagePraiseCellWithModel(const VLMyMessagePraiseModel& model);

  // UIView:
  QString className() const override { return QStringLiteral("VLMyMessageThumbUpViewCell"); }
};

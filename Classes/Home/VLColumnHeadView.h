#pragma once
// A plain section header for an article group: a light band with the name of the group's second-level
// category, found by the group's ID among the channel groups of the user's category tree (no text when none
// has it). No screen shows it today.

#include "UIKit/UIView.h"

#include <memory>

class UILabel;
class VLJudgeTwoSortIdModel;

class VLColumnHeadView : public UIView {
public:
  VLColumnHeadView(const CGRect& frame, const VLJudgeTwoSortIdModel& addSectionLabel);

  std::shared_ptr<UIView> sectionHeadView() const { return sectionHeadView_; }
  std::shared_ptr<UILabel> sectionHeadLabel() const { return sectionHeadLabel_; }

  QString className() const override { return QStringLiteral("VLColumnHeadView"); }

private:
  std::shared_ptr<UIView> sectionHeadView_;
  std::shared_ptr<UILabel> sectionHeadLabel_;
};

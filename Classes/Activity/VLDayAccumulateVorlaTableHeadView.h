#pragma once
// The head of "日积Vorla": the user's avatar and name, "lv.%ld" with a bar filled by the points gathered in the
// level (never past its track, empty when the level's total is 0), "%ld/%ld", and "今日累计 <n> 步".

#include "UIKit/UIView.h"

#include <memory>

class UIImageView;
class UILabel;

class VLDayAccumulateVorlaTableHeadView : public UIView {
public:
  explicit VLDayAccumulateVorlaTableHeadView(const CGRect& frame);

  // `percent` is passed 0 and not shown.
  void setHeadViewData(qint64 level, qint64 andGradeCount, qint64 andGradeTotalCount, qint64 andStepCount,
                       double andPercent);

  // The fill's width for points of a level total on a track of `trackWidth`.
  static CGFloat fillWidth(qint64 points, qint64 levelTotal, CGFloat trackWidth);

  std::shared_ptr<UILabel> gradeLabel() const { return gradeLabel_; }

  // UIView:
  QString className() const override { return QStringLiteral("VLDayAccumulateVorlaTableHeadView"); }

private:
  friend class VLDayAccumulateVorlaTableHeadViewTestAPI;
  std::shared_ptr<UIView> gradeTrackView() const { return gradeTrackView_; }
  std::shared_ptr<UIView> gradeFillView() const { return gradeFillView_; }
  std::shared_ptr<UILabel> gradeCountLabel() const { return gradeCountLabel_; }
  std::shared_ptr<UILabel> stepCountLabel() const { return stepCountLabel_; }
  void layOutTodayLine();

  std::shared_ptr<UIImageView> avatarImageView_;
  std::shared_ptr<UILabel> nameLabel_;
  std::shared_ptr<UILabel> gradeLabel_;
  std::shared_ptr<UIView> gradeTrackView_;
  std::shared_ptr<UIView> gradeFillView_;
  std::shared_ptr<UILabel> gradeCountLabel_;
  std::shared_ptr<UILabel> todayLabel_;
  std::shared_ptr<UILabel> stepCountLabel_;
  std::shared_ptr<UILabel> stepUnitLabel_;
};

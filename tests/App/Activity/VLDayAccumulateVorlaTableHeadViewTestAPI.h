#pragma once
// Reaches the points header's grade bar, grade count and step count, which only tests look at.

#include "Activity/VLDayAccumulateVorlaTableHeadView.h"

#include <memory>

class VLDayAccumulateVorlaTableHeadViewTestAPI {
public:
  static std::shared_ptr<UIView> gradeTrackView(const VLDayAccumulateVorlaTableHeadView& owner) {
    return owner.gradeTrackView();
  }
  static std::shared_ptr<UIView> gradeFillView(const VLDayAccumulateVorlaTableHeadView& owner) {
    return owner.gradeFillView();
  }
  static std::shared_ptr<UILabel> gradeCountLabel(const VLDayAccumulateVorlaTableHeadView& owner) {
    return owner.gradeCountLabel();
  }
  static std::shared_ptr<UILabel> stepCountLabel(const VLDayAccumulateVorlaTableHeadView& owner) {
    return owner.stepCountLabel();
  }
};

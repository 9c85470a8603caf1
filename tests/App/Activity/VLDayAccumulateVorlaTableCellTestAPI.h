#pragma once
// Reaches the points row's done, target and state labels, which only tests look at.

#include "Activity/VLDayAccumulateVorlaTableCell.h"

#include <memory>

class VLDayAccumulateVorlaTableCellTestAPI {
public:
  static std::shared_ptr<UILabel> doneLabel(const VLDayAccumulateVorlaTableCell& owner) { return owner.doneLabel(); }
  static std::shared_ptr<UILabel> targetLabel(const VLDayAccumulateVorlaTableCell& owner) {
    return owner.targetLabel();
  }
  static std::shared_ptr<UILabel> stateLabel(const VLDayAccumulateVorlaTableCell& owner) { return owner.stateLabel(); }
};

#pragma once
// Hears of a task row's button ("立即邀请" or "开始任务"), which carries its row.

class UIButtonWithIndexPath;

class VLDayAccumulateVorlaTableCellDelegate {
public:
  virtual ~VLDayAccumulateVorlaTableCellDelegate() = default;
  virtual void skip(UIButtonWithIndexPath& button) = 0;
};

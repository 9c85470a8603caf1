#pragma once
// The owner of the collections' tool bar: "删除" switches edit mode, "筛选" opens or closes the category panel.

class VLMyCollentBottomViewDelegate {
public:
  virtual ~VLMyCollentBottomViewDelegate() = default;
  virtual void beginDelete() = 0;
  virtual void beginSelect() = 0;
};

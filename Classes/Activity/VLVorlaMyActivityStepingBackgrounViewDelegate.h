#pragma once
// Hears of the stepping strip's end button.

class VLVorlaMyActivityStepingBackgrounViewDelegate {
public:
  virtual ~VLVorlaMyActivityStepingBackgrounViewDelegate() = default;
  virtual void stopStep() = 0;
};

#pragma once
// Hears of the start panel's button.

class VLVorlaMyActivityBottonViewDelegate {
public:
  virtual ~VLVorlaMyActivityBottonViewDelegate() = default;
  virtual void startStep() = 0;
};

#pragma once
// Told when the first step of the subscription screen's overlay is tapped. Optional: a delegate that does not
// take it leaves the tap without effect.

class VLGuideFirstViewDelegate {
public:
  virtual ~VLGuideFirstViewDelegate() = default;
  virtual void dismissFirst() {}
};

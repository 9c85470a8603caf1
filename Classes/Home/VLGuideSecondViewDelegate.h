#pragma once
// Told when a second overlay step (the home overlay's and the subscription screen's) is tapped. Optional: a
// delegate that does not take it leaves the tap without effect.

class VLGuideSecondViewDelegate {
public:
  virtual ~VLGuideSecondViewDelegate() = default;
  virtual void dismissSecond() {}
};

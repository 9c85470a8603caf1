#pragma once
// Told when the first step of the home overlay is tapped. Optional: a delegate that does not take it leaves the
// tap without effect.

class VLHomeMainGuideFirstViewDelegate {
public:
  virtual ~VLHomeMainGuideFirstViewDelegate() = default;
  virtual void dismissFirst() {}
};

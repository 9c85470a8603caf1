#pragma once
// Hears of the run check-in panel's share button.

class VLVorlaMyActivityBehindViewDelegate {
public:
  virtual ~VLVorlaMyActivityBehindViewDelegate() = default;
  virtual void share() = 0;
};

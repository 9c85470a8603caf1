#pragma once
// Hears of the share button on the public fitness panels (the plank panel and the group panel).

class VLVorlaMyPublicFitnessBehindViewDelegate {
public:
  virtual ~VLVorlaMyPublicFitnessBehindViewDelegate() = default;
  virtual void share() = 0;
};

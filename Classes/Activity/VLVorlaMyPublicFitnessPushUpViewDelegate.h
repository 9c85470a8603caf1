#pragma once
// Hears of the group panel's buttons: the group-size button and "完成".

class VLVorlaMyPublicFitnessPushUpViewDelegate {
public:
  virtual ~VLVorlaMyPublicFitnessPushUpViewDelegate() = default;
  virtual void choosePushUpCount() = 0;
  virtual void complete() = 0;
};

#pragma once
// Hears of the cycling panel's two buttons.

class VLVorlaMyCyclingViewDelegate {
public:
  virtual ~VLVorlaMyCyclingViewDelegate() = default;
  virtual void share() = 0;
  virtual void submit() = 0;
};

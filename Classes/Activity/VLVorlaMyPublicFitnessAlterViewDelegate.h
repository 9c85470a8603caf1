#pragma once
// Hears which button of a check-in result alert was tapped: 0 the left ("分享"), 1 the right.

#include <QtGlobal>

class VLVorlaMyPublicFitnessAlterViewDelegate {
public:
  virtual ~VLVorlaMyPublicFitnessAlterViewDelegate() = default;
  virtual void didClickButtonAtIndex(quint64 index) = 0;
};

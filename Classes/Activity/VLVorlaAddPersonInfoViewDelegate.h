#pragma once
// Hears of the body information alert's buttons: index 0 the first button, 1 the second.

#include <QtGlobal>

class VLVorlaAddPersonInfoViewDelegate {
public:
  virtual ~VLVorlaAddPersonInfoViewDelegate() = default;
  virtual void didClickButtonAtIndex(qint64 index) = 0;
};

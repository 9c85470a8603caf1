#pragma once
// The community layer's label font: "FZLanTingHei-L-GBK-M" at the size where it is installed, else the system font.

#include "UIKit/UIFont.h"

inline UIFont taviLayerFont(double pointSize) {
  return UIFont::installedFontWithName(QStringLiteral("FZLanTingHei-L-GBK-M"), pointSize)
      .value_or(UIFont::systemFontOfSize(pointSize));
}

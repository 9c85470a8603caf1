#pragma once
// The font of the post editor and its pickers: "FZLanTingHei-L-GBK-M" at a size where it is installed, else the
// system font of that size.

#include "UIKit/UIFont.h"

inline UIFont taviEditorFont(double size) {
  return UIFont::installedFontWithName(QStringLiteral("FZLanTingHei-L-GBK-M"), size)
      .value_or(UIFont::systemFontOfSize(size));
}

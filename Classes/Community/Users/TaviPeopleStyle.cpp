/*
 * Looks the typeface up anew on every call; the system font is built even when the lookup
 * succeeds, being value_or's argument.
 */
#include "TaviPeopleStyle.h"

UIFont TaviPeopleStyle::font(double pointSize) {
  return UIFont::installedFontWithName(QStringLiteral("FZLanTingHei-L-GBK-M"), pointSize)
      .value_or(UIFont::systemFontOfSize(pointSize));
}

#include "TaviPeopleStyle.h"

#include "Other/TaviTools.h"

UIFont TaviPeopleStyle::font(double pointSize) {
  return UIFont::installedFontWithName(QStringLiteral("FZLanTingHei-L-GBK-M"), pointSize)
      .value_or(UIFont::systemFontOfSize(pointSize));
}

UIColor TaviPeopleStyle::hex(const QString& hex) { return TaviTools::colorWithHexString(hex); }

UIColor TaviPeopleStyle::hairline() { return UIColor::colorWithRed(0.78, 0.78, 0.8, 1); }

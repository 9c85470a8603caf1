#pragma once
// The look shared by the community's people screens: their font (the community typeface where installed, else
// the system font of the same size) and their colours.

#include "UIKit/UIColor.h"
#include "UIKit/UIFont.h"

class TaviPeopleStyle {
public:
  TaviPeopleStyle() = delete;

  static inline const QString kSelectedHex = QStringLiteral("#4A90E2");
  static inline const QString kGreyTextHex = QStringLiteral("#666666");
  static inline const QString kFollowedBackgroundHex = QStringLiteral("#D8D8D8");
  static inline const QString kFollowBackgroundHex = QStringLiteral("#B8E986");

  static UIFont font(double pointSize);
  static UIColor hex(const QString& hex);
  // The hairlines of the people screens, RGB 0.78, 0.78, 0.8.
  static UIColor hairline();
};

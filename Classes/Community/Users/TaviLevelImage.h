#pragma once
// A user's level badge: "qingtongx", "baiyingx", "huangjinx" or "huangguanx" for levels 0 to 3, no picture for
// another level. The view takes the picture's size at the origin.

#include "UIKit/UIImageView.h"

class TaviLevelImage : public UIImageView {
public:
  explicit TaviLevelImage(unsigned level);

  // The bundle picture's name of a level; empty for none.
  static QString imageNameForLevel(unsigned level);
  void setUserLevel(unsigned level);

  // UIView:
  QString className() const override { return QStringLiteral("TaviLevelImage"); }
};

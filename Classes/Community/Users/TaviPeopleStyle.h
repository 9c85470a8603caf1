#pragma once
// The font shared by the community's people screens: the community typeface where installed, else the system
// font of the same size. Their colours are the palette's (VLPalette::Community).

#include "UIKit/UIFont.h"

class TaviPeopleStyle {
public:
  TaviPeopleStyle() = delete;

  static UIFont font(double pointSize);
};

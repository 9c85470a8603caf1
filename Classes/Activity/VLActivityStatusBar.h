#pragma once
// Layout the activity screens share around the bars: the height they leave free below their lists (40 points,
// 20 more when the in-call bar showed at launch (isFinishLaunching) and 20 more while the status bar is 40
// points high).

#include "UIKit/UIGeometry.h"

class VLActivityStatusBar {
public:
  VLActivityStatusBar() = delete;

  static CGFloat reservedHeight();
};

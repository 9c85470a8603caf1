#pragma once
// Layout the activity screens share around the bars: the height they leave free below their lists (40 points,
// 20 more when the in-call bar showed at launch (isFinishLaunching) and 20 more while the status bar is 40
// points high), and the inset that lets a list reaching up under the navigation bar begin below it.

#include "UIKit/UIGeometry.h"

class UIScrollView;

class VLActivityStatusBar {
public:
  VLActivityStatusBar() = delete;

  static CGFloat reservedHeight();
  // Insets the list by the status and navigation bars and scrolls it to its first row.
  static void startBelowBars(UIScrollView& list);
};

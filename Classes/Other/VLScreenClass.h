#pragma once
// The sizes of phone screen the layouts tell apart, named once: 320 x 480 (short and narrow), 320 x 568
// (narrow), 375 x 667 (regular) and 414 x 736 (plus). Layouts ask the class, not the number of points:
//
//   const CGFloat gap = VLScreenClass::isNarrow() ? 5 : 10;
//   if (VLScreenClass::isShort()) fitShortScreen();

#include "UIKit/UIGeometry.h"

class VLScreenClass {
public:
  VLScreenClass() = delete;

  static constexpr CGFloat kNarrowWidth = 320;
  static constexpr CGFloat kRegularWidth = 375;
  static constexpr CGFloat kPlusWidth = 414;
  static constexpr CGFloat kShortHeight = 480;

  static CGRect bounds();
  static CGSize size() { return bounds().size(); }
  static CGFloat width() { return bounds().width(); }
  static CGFloat height() { return bounds().height(); }

  static bool isNarrow() { return width() == kNarrowWidth; }
  static bool isRegular() { return width() == kRegularWidth; }
  static bool isPlus() { return width() == kPlusWidth; }
  static bool isShort() { return height() == kShortHeight; }
};

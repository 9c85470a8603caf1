#pragma once
// Where a pop-up menu's panel goes around its source: below it when there is room, else above, else to its
// right, else to its left, else centred without an arrow; along the edge it is kept 5 points inside the view and
// its arrow points at the source's centre. Sizes and the source are in the host view's coordinates.

#include "UIKit/UIGeometry.h"

enum class PmArrowDirection { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

struct PmMenuPlacement {
  static constexpr double kArrowSize = 12;
  static constexpr double kScreenMargin = 5;
  // The tip of an arrow pointing up sits this far below the source.
  static constexpr double kGapBelowSource = 20;

  PmArrowDirection direction = PmArrowDirection::None;
  // Along the top or bottom edge (x from the panel's left) for Up and Down, along the side (y from its top) else.
  double arrowPosition = 0;
  CGRect contentFrame;
  CGRect panelFrame;

  static PmMenuPlacement place(const CGSize& content, const CGSize& view, const CGRect& source);
  // The arrow's tip in the host view's coordinates; the panel's centre without an arrow.
  CGPoint arrowPoint() const;
};

/*
 * Turns down a drag before the base class judges it when the content already stands at the edge
 * being pulled; every other drag follows the base class's rules.
 */
#include "HandOffScrollView.h"

#include <algorithm>
#include <cmath>

bool HandOffScrollView::canBeginDragging(const CGPoint& travel, const UITouch& touch) const {
  if (standsAtEdgeFacing(travel)) return false;
  return UIScrollView::canBeginDragging(travel, touch);
}

bool HandOffScrollView::standsAtEdgeFacing(const CGPoint& travel) const {
  if (std::abs(travel.x()) <= std::abs(travel.y())) return false;
  const double x = contentOffset().x();
  const double left = minimumContentOffset().x();
  // Keeps the right edge from falling left of the left one, so content too narrow to scroll hands
  // off both directions.
  const double right = std::max(left, maximumContentOffset().x());
  // A finger moving right shows what lies left of the content.
  return travel.x() > 0 ? x <= left : x >= right;
}

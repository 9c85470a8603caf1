/*
 * Works out a menu's geometry from three sizes, without touching any view. place tries the sides
 * in turn and fills in the frames, direction and arrow offset; arrowPoint later derives the tip
 * from them.
 */
#include "PmMenuPlacement.h"

#include <algorithm>

namespace {
// The panel's start along an edge of `extent`, centred on `centre` but kept inside the margins.
double clampedStart(double centre, double length, double extent) {
  // With centre 300, length 120 and extent 320, the centred start 240 would end at 360, so it
  // moves back to 320 - 120 - 5 = 195.
  double start = std::max(centre - length / 2, PmMenuPlacement::kScreenMargin);
  if (start + length + PmMenuPlacement::kScreenMargin > extent)
    start = extent - length - PmMenuPlacement::kScreenMargin;
  return start;
}
} // namespace

PmMenuPlacement PmMenuPlacement::place(const CGSize& content, const CGSize& view, const CGRect& source) {
  const double cw = content.width(), ch = content.height();
  const double x = source.x(), y = source.y(), w = source.width(), h = source.height();
  PmMenuPlacement placement;
  if (ch + kArrowSize < view.height() - (y + h) || ch + kArrowSize < y) {
    const bool below = ch + kArrowSize < view.height() - (y + h);
    const double panelX = clampedStart(x + w / 2, cw, view.width());
    // Measured from the clamped start, so the arrow still points at the source's centre: 300 - 195
    // = 105 in the example above.
    placement.arrowPosition = x + w / 2 - panelX;
    placement.direction = below ? PmArrowDirection::Up : PmArrowDirection::Down;
    // The panel's frame includes a 12-point strip for the arrow; below the source the strip is on
    // top, so the content starts at y = 12.
    placement.contentFrame = CGRect(0, below ? kArrowSize : 0, cw, ch);
    placement.panelFrame = below ? CGRect(panelX, y + h + kGapBelowSource, cw, ch + kArrowSize)
                                 : CGRect(panelX, y - (ch + kArrowSize), cw, ch + kArrowSize);
  } else if (cw + kArrowSize < view.width() - (x + w) || cw + kArrowSize < x) {
    const bool right = cw + kArrowSize < view.width() - (x + w);
    const double panelY = clampedStart(y + h / 2, ch, view.height());
    placement.arrowPosition = y + h / 2 - panelY;
    placement.direction = right ? PmArrowDirection::Left : PmArrowDirection::Right;
    placement.contentFrame = CGRect(right ? kArrowSize : 0, 0, cw, ch);
    placement.panelFrame = right ? CGRect(x + w, panelY, cw + kArrowSize, ch)
                                 : CGRect(x - (cw + kArrowSize), panelY, cw + kArrowSize, ch);
  } else {
    // No side has room: the direction stays None and no strip is added for an arrow.
    placement.contentFrame = CGRect(0, 0, cw, ch);
    placement.panelFrame = CGRect((view.width() - cw) / 2, (view.height() - ch) / 2, cw, ch);
  }
  return placement;
}

// The tip lies on the panel edge facing the source, at arrowPosition along it.
CGPoint PmMenuPlacement::arrowPoint() const {
  const CGRect& f = panelFrame;
  switch (direction) {
  case PmArrowDirection::Up: return CGPoint(f.x() + arrowPosition, f.y());
  case PmArrowDirection::Down: return CGPoint(f.x() + arrowPosition, f.y() + f.height());
  case PmArrowDirection::Left: return CGPoint(f.x(), f.y() + arrowPosition);
  case PmArrowDirection::Right: return CGPoint(f.x() + f.width(), f.y() + arrowPosition);
  case PmArrowDirection::None: break;
  }
  return f.center();
}

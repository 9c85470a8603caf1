/*
 * Turns a touch that ends on the bare layer into an animated close of the panel it holds.
 */
#include "PmMenuOverlay.h"

#include "PmMenuView.h"

#include "UIKit/UITouch.h"

PmMenuOverlay::PmMenuOverlay(const CGRect& frame) : UIView(frame) {
  setBackgroundColor(UIColor::clearColor());
  setOpaque(false);
}

void PmMenuOverlay::touchesEnded(const UITouchList& touches, UIEvent* event) {
  if (touches.empty() || touches.front()->view() != this)
    return;
  // Loops over a copy, since closing removes views from this layer.
  const auto panels = subviews();
  for (const auto& view : panels)
    if (auto panel = std::dynamic_pointer_cast<PmMenuView>(view))
      panel->dismissMenu(true);
}

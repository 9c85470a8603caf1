/*
 * Adds only a tap, which does nothing once the delegate is gone.
 */
#include "VLGuideThirdView.h"

VLGuideThirdView::VLGuideThirdView(const CGRect& frame) : VLGuideOverlayView(frame) {
  onTap([this] {
    if (auto delegate = delegate_.lock()) delegate->dismissFirst();
  });
}

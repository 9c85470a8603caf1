/*
 * A bare UIView whose two settings are made once, at construction.
 */
#include "VLNavigationView.h"

#include "Other/VLPalette.h"

VLNavigationView::VLNavigationView(const CGRect& frame) : UIView(frame) {
  setBackgroundColor(VLPalette::kDimmed);
  setUserInteractionEnabled(true);
}

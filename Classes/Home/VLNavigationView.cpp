#include "VLNavigationView.h"

VLNavigationView::VLNavigationView(const CGRect& frame) : UIView(frame) {
  setBackgroundColor(QColor::fromRgbF(0, 0, 0, 0.5));
  setUserInteractionEnabled(true);
}

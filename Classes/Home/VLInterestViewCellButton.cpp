/*
 * Places a button's title at (0, 0), keeping the content rectangle's size.
 */
#include "VLInterestViewCellButton.h"

CGRect VLInterestViewCellButton::titleRectForContentRect(const CGRect& contentRect) const {
  return CGRect(0, 0, contentRect.width(), contentRect.height());
}

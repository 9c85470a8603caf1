/*
 * Starts the reusable view at the given frame with no identifier.
 */
#include "UICollectionReusableView.h"

UICollectionReusableView::UICollectionReusableView(const CGRect& frame) : UIView(frame) {}

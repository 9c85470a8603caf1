#include "VLActivityStatusBar.h"

#include "Other/VLCommonSingleValueModel.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UIScrollView.h"

CGFloat VLActivityStatusBar::reservedHeight() {
  CGFloat reserved = 40;
  if (VLCommonSingleValueModel::newinstance()->isFinishLaunching) reserved += 20;
  if (UIApplication::sharedApplication().statusBarFrame().height() == 40) reserved += 20;
  return reserved;
}

void VLActivityStatusBar::startBelowBars(UIScrollView& list) {
  const CGFloat bars = UIApplication::kStatusBarHeight + UINavigationBar::kHeight;
  list.setContentInset(UIEdgeInsetsMake(bars, 0, 0, 0));
  list.setContentOffset(CGPoint(0, -bars));
}

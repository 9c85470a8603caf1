/*
 * Adds up the free height anew on each call, from 40 points to 80 when both conditions hold.
 */
#include "VLActivityStatusBar.h"

#include "Other/VLCommonSingleValueModel.h"
#include "UIKit/UIApplication.h"

CGFloat VLActivityStatusBar::reservedHeight() {
  CGFloat reserved = 40;
  if (VLCommonSingleValueModel::newinstance()->isFinishLaunching) reserved += 20;
  if (UIApplication::sharedApplication().statusBarFrame().height() == 40) reserved += 20;
  return reserved;
}

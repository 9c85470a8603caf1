#include "ZelNavigationBar.h"

#include "ZeColor.h"

ZelNavigationBar::ZelNavigationBar(const CGRect& frame) : UINavigationBar(frame) {
  setBarTintColor(ZeColor::colorWithHexString(QStringLiteral("0F56D0"), 1.0));
}

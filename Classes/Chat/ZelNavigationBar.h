#pragma once
// A navigation bar in the chat's blue ("0F56D0").

#include "UIKit/UINavigationBar.h"

class ZelNavigationBar : public UINavigationBar {
public:
  explicit ZelNavigationBar(const CGRect& frame = {});

  // UIView:
  QString className() const override { return QStringLiteral("ZelNavigationBar"); }
};

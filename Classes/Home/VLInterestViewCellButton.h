#pragma once
// The category name of an interest card: its title fills the content area from the top-left corner instead of
// being centred on its own size.

#include "UIKit/UIButton.h"

class VLInterestViewCellButton : public UIButton {
public:
  using UIButton::UIButton;

  // UIButton:
  CGRect titleRectForContentRect(const CGRect& contentRect) const override;
  QString className() const override { return QStringLiteral("VLInterestViewCellButton"); }
};

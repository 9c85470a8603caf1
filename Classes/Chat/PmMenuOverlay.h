#pragma once
// The clear full-screen layer under a pop-up menu: a tap on it outside the panel closes the menu, animated,
// without choosing anything.

#include "UIKit/UIView.h"

class PmMenuOverlay : public UIView {
public:
  explicit PmMenuOverlay(const CGRect& frame);

  // UIView:
  QString className() const override { return QStringLiteral("PmMenuOverlay"); }
  // UIResponder:
  void touchesEnded(const UITouchList& touches, UIEvent* event) override;
};

#pragma once
// The strip laid over the status and navigation bars while a first-use overlay shows: black at alpha 0.5, taking
// every touch. It handles no taps itself; its owner attaches the recognizer that moves the overlay on.

#include "UIKit/UIView.h"

class VLNavigationView : public UIView {
public:
  explicit VLNavigationView(const CGRect& frame);

  // UIView:
  QString className() const override { return QStringLiteral("VLNavigationView"); }
};

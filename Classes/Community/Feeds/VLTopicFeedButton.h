#pragma once
// A button whose title sits between two thin light lines running out to the screen's edges.

#include "UIKit/UIButton.h"

class VLTopicFeedButton : public UIButton {
public:
  using UIButton::UIButton;

  // UIView:
  void drawRect(QPainter& painter, const CGRect& rect) override;
  QString className() const override { return QStringLiteral("VLTopicFeedButton"); }
};

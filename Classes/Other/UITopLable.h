#pragma once
// A label that draws its text at the top (0, the default), the middle (1 or any other value) or the bottom (2)
// of its bounds instead of always centring it.

#include "UIKit/UILabel.h"

class UITopLable : public UILabel {
public:
  using UILabel::UILabel;

  int verticalAlignment() const { return verticalAlignment_; }
  void setVerticalAlignment(int alignment);

  // UILabel:
  CGRect textRectForBounds(const CGRect& bounds, qint64 limitedToNumberOfLines) const override;
  void drawTextInRect(QPainter& painter, const CGRect& rect) override;
  QString className() const override { return QStringLiteral("UITopLable"); }

private:
  int verticalAlignment_ = 0;
};

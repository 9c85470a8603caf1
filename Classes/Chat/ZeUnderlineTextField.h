#pragma once
// A text field with a faint line under it at y = 45, stopping 10 points short of its right edge.

#include "UIKit/UITextField.h"

class ZeUnderlineTextField : public UITextField {
public:
  static constexpr double kUnderlineY = 45;
  static constexpr double kUnderlineRightInset = 10;

  explicit ZeUnderlineTextField(const CGRect& frame = {});

  // UIView:
  QString className() const override { return QStringLiteral("ZeUnderlineTextField"); }
  void drawRect(QPainter& painter, const CGRect& rect) override;
};

#pragma once
// The on/off switch: a tap flips it and sends value-changed; setting `on` in code sends nothing. Its size is
// fixed at 51 x 31 points, whatever frame it is given.

#include "UIControl.h"

class UISwitch : public UIControl {
public:
  explicit UISwitch(const CGRect& frame = {});

  bool isOn() const { return on_; }
  void setOn(bool on, bool animated = false);
  QColor onTintColor() const { return onTintColor_; }
  void setOnTintColor(const QColor& color);
  QColor thumbTintColor() const { return thumbTintColor_; }
  void setThumbTintColor(const QColor& color);

  static CGSize fixedSize() { return {51, 31}; }

  // UIControl:
  QString className() const override { return QStringLiteral("UISwitch"); }
  CGSize sizeThatFits(const CGSize& size) const override { return fixedSize(); }
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override;
  void endTrackingWithTouch(const UITouch* touch, UIEvent* event) override;

private:
  bool on_ = false;
  QColor onTintColor_ = QColor(76, 217, 100);
  QColor thumbTintColor_ = Qt::white;
};

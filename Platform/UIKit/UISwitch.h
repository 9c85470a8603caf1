#pragma once
// The on/off switch: a tap flips it; a drag moves the thumb with the finger and the switch takes the side the
// thumb is nearer when the finger lifts. Value-changed goes out once for each change a touch makes, none when it
// ends where it started; setting `on` in code sends nothing. Its size is fixed at 51 x 31 points, whatever frame
// it is given.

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
  bool beginTrackingWithTouch(const UITouch& touch, UIEvent* event) override;
  bool continueTrackingWithTouch(const UITouch& touch, UIEvent* event) override;
  void endTrackingWithTouch(const UITouch* touch, UIEvent* event) override;
  void cancelTrackingWithEvent(UIEvent* event) override;

  // Where the thumb stands: 0 at the off end, 1 at the on end.
  double thumbPosition() const { return dragging_ ? dragPosition_ : (on_ ? 1.0 : 0.0); }

protected:
  // A tap turns the switch over.
  bool actsOnTap() const override { return true; }

private:
  static constexpr double kThumbInset = 1.5;
  // Finger travel past which a touch drags the thumb rather than taps.
  static constexpr double kDragThreshold = 4.0;
  // Points the thumb can travel from end to end.
  static double thumbTravel();
  void commit(bool on);

  bool on_ = false;
  bool dragging_ = false;
  double dragPosition_ = 0;
  double dragStartX_ = 0;
  QColor onTintColor_ = QColor(76, 217, 100);
  QColor thumbTintColor_ = Qt::white;
};

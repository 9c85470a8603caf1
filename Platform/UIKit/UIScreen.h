#pragma once
// The device's screen: 375 x 667 points at scale 2 unless a test or the demo picks another size.

#include "UIGeometry.h"

class UIScreen {
public:
  static UIScreen& mainScreen();

  UIScreen(const UIScreen&) = delete;
  UIScreen& operator=(const UIScreen&) = delete;

  CGRect bounds() const { return CGRect(QPointF(0, 0), size_); }
  void setSize(const CGSize& size) { size_ = size; }
  double scale() const { return scale_; }
  void setScale(double scale) { scale_ = scale; }
  // Back to 375 x 667 at scale 2.
  void reset();

private:
  UIScreen() = default;
  CGSize size_{375, 667};
  double scale_ = 2.0;
};

#pragma once
// The marker under the selected group tab: a white triangle pointing up from the bottom edge to the centre. The
// owner sets the ground colour around it.

#include "UIKit/UIView.h"

class VLSubscriptionDrawTriangle : public UIView {
public:
  explicit VLSubscriptionDrawTriangle(const CGRect& frame) : UIView(frame) {}

  // UIView:
  QString className() const override { return QStringLiteral("VLSubscriptionDrawTriangle"); }
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override;
};

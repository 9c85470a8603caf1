#pragma once
// The coloured band under the category page's header: a 180-point band whose lower edge bulges into a wide arc,
// drawn in one colour and wider than the view at both sides.

#include "UIKit/UIView.h"

#include <QColor>

class VLThreeSortRoundView : public UIView {
public:
  VLThreeSortRoundView(const CGRect& frame, const QColor& withColor);

  QColor aColor() const { return aColor_; }

  void drawRect(QPainter& painter, const CGRect& rect) override;
  bool drawsContent() const override { return true; }
  QString className() const override { return QStringLiteral("VLThreeSortRoundView"); }

private:
  QColor aColor_;
};

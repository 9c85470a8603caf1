#pragma once
// Dims everything around the crop square and outlines it; it lets touches through to the picture below.

#include "UIView.h"

class PhotoCropOverlayView : public UIView {
public:
  PhotoCropOverlayView();

  void setSquare(const CGRect& square);

  // UIView:
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override;
  QString className() const override { return QStringLiteral("PhotoCropOverlayView"); }

private:
  CGRect square_;
};

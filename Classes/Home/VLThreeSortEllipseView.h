#pragma once
// The band under the category page's bar while its header scrolls away: only the flat lower arc of a wide
// ellipse shows, a rounded lower edge continuing the bar.

#include "UIKit/UIView.h"

#include <QColor>

class VLThreeSortEllipseView : public UIView {
public:
  VLThreeSortEllipseView(const CGRect& frame, const QColor& withColor);

  QColor aColor() const { return aColor_; }

  void drawRect(QPainter& painter, const CGRect& rect) override;
  bool drawsContent() const override { return true; }
  QString className() const override { return QStringLiteral("VLThreeSortEllipseView"); }

private:
  QColor aColor_;
};

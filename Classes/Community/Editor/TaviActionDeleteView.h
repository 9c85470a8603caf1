#pragma once
// The round red delete mark of a picked-image tile: a white disc, a red one inset by a point, and a white minus
// across the centre. Drawn, so it stays sharp at any size; its natural size is 24 x 24.

#include "UIKit/UIView.h"

class TaviActionDeleteView : public UIView {
public:
  static constexpr double kSide = 24;

  explicit TaviActionDeleteView(const CGRect& frame = {});

  // UIView:
  QString className() const override { return QStringLiteral("TaviActionDeleteView"); }
  CGSize sizeThatFits(const CGSize&) const override { return {kSide, kSide}; }
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override;
};

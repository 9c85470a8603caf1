#pragma once
// The tick of a picked photo: a white disc, a blue one inset by a point, and a white check stroke. Drawn.

#include "UIKit/UIView.h"

class TvAssetsCollectionCheckMarkView : public UIView {
public:
  static constexpr double kSide = 24;

  explicit TvAssetsCollectionCheckMarkView(const CGRect& frame);

  // UIView:
  QString className() const override { return QStringLiteral("TvAssetsCollectionCheckMarkView"); }
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override;
};

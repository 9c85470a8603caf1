#pragma once
// The veil over a picked photo: white at 40 %, with the tick 28 points in from the right and bottom edges.

#include "UIKit/UIView.h"

#include <memory>

class TvAssetsCollectionCheckMarkView;

class TvAssetsCollectionOverlayView : public UIView {
public:
  explicit TvAssetsCollectionOverlayView(const CGRect& frame);

  std::shared_ptr<TvAssetsCollectionCheckMarkView> checkmarkView() const { return checkmarkView_; }

  // UIView:
  QString className() const override { return QStringLiteral("TvAssetsCollectionOverlayView"); }

private:
  std::shared_ptr<TvAssetsCollectionCheckMarkView> checkmarkView_;
};

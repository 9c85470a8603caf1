#pragma once
// One photo of the album grid: its thumbnail (or a blank picture) on brown, veiled and ticked while selected.

#include "UIKit/ALAsset.h"
#include "UIKit/UIView.h"

#include <memory>

class TvAssetsCollectionOverlayView;
class UIImageView;

class TvAssetsCollectionGrid : public UIView {
public:
  explicit TvAssetsCollectionGrid(const CGRect& frame);

  ALAssetRef asset() const { return asset_; }
  void setAsset(const ALAssetRef& asset);
  bool isSelected() const { return isSelected_; }
  void setSelected(bool selected);
  std::shared_ptr<UIImageView> imageView() const { return imageView_; }
  std::shared_ptr<TvAssetsCollectionOverlayView> overlayView() const { return overlayView_; }
  // 100 x 100 of white 240/255, made once.
  static std::shared_ptr<UIImage> blankImage();

  // UIView:
  QString className() const override { return QStringLiteral("TvAssetsCollectionGrid"); }
  void layoutSubviews() override;

private:
  ALAssetRef asset_;
  bool isSelected_ = false;
  std::shared_ptr<UIImageView> imageView_;
  std::shared_ptr<TvAssetsCollectionOverlayView> overlayView_;
};

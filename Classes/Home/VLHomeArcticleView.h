#pragma once
// One tile of the recommend page's three-tile block: the picture fills the tile and the white title sits near
// its bottom left.

#include "UIKit/UIView.h"

#include <memory>

class UIImageView;
class UILabel;
class VLHomeArticleModel;

class VLHomeArcticleView : public UIView {
public:
  explicit VLHomeArcticleView(const CGRect& frame);

  std::shared_ptr<UIImageView> arcticleImage() const { return arcticleImage_; }
  std::shared_ptr<UILabel> arcticleLabel() const { return arcticleLabel_; }

  void setViewWithartModel(const VLHomeArticleModel& model);
  // The title's bounding rectangle within the picture's width and two thirds of its height, at 17 points.
  CGRect labelRectWithTitle(const QString& title) const;

  // UIView:
  QString className() const override { return QStringLiteral("VLHomeArcticleView"); }

private:
  std::shared_ptr<UIImageView> arcticleImage_;
  std::shared_ptr<UILabel> arcticleLabel_;
};

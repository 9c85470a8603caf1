#pragma once
// One prize of a shop zone's grid: the picture, a fixed goods name, "lv 100" and "兑换", which does nothing yet.

#include "UIKit/UICollectionViewCell.h"

class VLShopCollectionCell : public UICollectionViewCell {
public:
  static inline const QString kGoodsName = QStringLiteral("Vorla定制水杯");

  explicit VLShopCollectionCell(const CGRect& frame = {});

  // UIView:
  QString className() const override { return QStringLiteral("VLShopCollectionCell"); }
  void layoutSubviews() override;

private:
  std::shared_ptr<UIView> goodsImageView_;
  std::shared_ptr<UIView> goodsNameLabel_;
  std::shared_ptr<UIView> gradeLable_;
  std::shared_ptr<UIView> exchangeButton_;
};

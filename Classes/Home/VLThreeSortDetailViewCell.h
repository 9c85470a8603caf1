#pragma once
// A cell of the category page's article grid: the article's picture above its title (two lines at most).

#include "VLColumnModel.h"

#include "UIKit/UICollectionViewCell.h"

#include <memory>

class UIImageView;
class UILabel;

class VLThreeSortDetailViewCell : public UICollectionViewCell {
public:
  explicit VLThreeSortDetailViewCell(const CGRect& frame = {});

  void setThreeSortDetailViewCellWithModel(const std::shared_ptr<VLColumnModel>& model);

  std::shared_ptr<UIImageView> imageView() const { return imageView_; }
  std::shared_ptr<UILabel> text() const { return text_; }

  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("VLThreeSortDetailViewCell"); }

private:
  std::shared_ptr<UIImageView> imageView_;
  std::shared_ptr<UILabel> text_;
};

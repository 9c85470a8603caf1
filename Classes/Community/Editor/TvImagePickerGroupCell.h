#pragma once
// One album of the album list, 86 high: the stacked thumbnail, the album's name and its photo count, on white
// with a thin grey line along the bottom.

#include "UIKit/ALAssetsGroup.h"
#include "UIKit/UITableViewCell.h"

#include <memory>

class TvImagePickerThumbnailView;
class UILabel;

class TvImagePickerGroupCell : public UITableViewCell {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("GroupCell");

  TvImagePickerGroupCell(UITableViewCellStyle style, const QString& reuseIdentifier);

  ALAssetsGroupRef assetsGroup() const { return assetsGroup_; }
  void setAssetsGroup(const ALAssetsGroupRef& group);
  std::shared_ptr<TvImagePickerThumbnailView> thumbnailView() const { return thumbnailView_; }
  std::shared_ptr<UILabel> nameLabel() const { return nameLabel_; }
  std::shared_ptr<UILabel> countLabel() const { return countLabel_; }

  // UIView:
  QString className() const override { return QStringLiteral("TvImagePickerGroupCell"); }
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override;

private:
  ALAssetsGroupRef assetsGroup_;
  std::shared_ptr<TvImagePickerThumbnailView> thumbnailView_;
  std::shared_ptr<UILabel> nameLabel_;
  std::shared_ptr<UILabel> countLabel_;
};

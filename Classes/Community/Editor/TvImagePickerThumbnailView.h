#pragma once
// An album's stacked thumbnail, 70 x 74: its first three photos (album order) as white-framed squares, the third
// at the back and smallest, the first in front; a photo without a thumbnail shows a blank picture.

#include "UIKit/ALAssetsGroup.h"
#include "UIKit/UIView.h"

#include <QList>
#include <memory>

class TvImagePickerThumbnailView : public UIView {
public:
  static constexpr int kMaxImages = 3;

  explicit TvImagePickerThumbnailView(const CGRect& frame);

  ALAssetsGroupRef assetsGroup() const { return assetsGroup_; }
  void setAssetsGroup(const ALAssetsGroupRef& group);
  const QList<std::shared_ptr<UIImage>>& thumbnailImages() const { return thumbnailImages_; }
  // The white squares drawn, back to front.
  QList<CGRect> squares() const;

  // UIView:
  QString className() const override { return QStringLiteral("TvImagePickerThumbnailView"); }
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override;

private:
  ALAssetsGroupRef assetsGroup_;
  QList<std::shared_ptr<UIImage>> thumbnailImages_;
};

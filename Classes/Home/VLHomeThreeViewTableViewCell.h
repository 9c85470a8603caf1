#pragma once
// The recommend page's three-tile block: two stacked tiles at the left and one tall tile at the right. Entries
// 0, 1 and 2 of the list fill the left upper, left lower and right tile; further entries are ignored and a
// shorter list leaves the remaining tiles as they were. A tap on a filled tile hands its article to the delegate.

#include "RecommendThreeDelegate.h"
#include "VLHomeAllData.h"

#include "UIKit/UITableViewCell.h"

#include <memory>

class VLHomeArcticleView;

class VLHomeThreeViewTableViewCell : public UITableViewCell {
public:
  static CGFloat imageWidth(CGFloat width) { return float(width * 0.58); }
  static CGFloat imageHeight(CGFloat width) { return float(imageWidth(width) / 1.8); }
  static CGFloat cellHeight(CGFloat width) { return imageHeight(width) * 2 + 4; }

  VLHomeThreeViewTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier);

  std::weak_ptr<RecommendThreeDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<RecommendThreeDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<VLHomeArcticleView> leftUpView() const { return leftUpView_; }
  std::shared_ptr<VLHomeArcticleView> leftDownView() const { return leftDownView_; }
  std::shared_ptr<VLHomeArcticleView> rightView() const { return rightView_; }

  void setAcrticleViewWithArray(const VLHomeArticleList& articles);
  void setarctModelWithTag(qint64 index, VLHomeArcticleView& view);
  void arctViewTapDo(qint64 tag);
  void setDimViewWithView(const std::shared_ptr<VLHomeArcticleView>& view, const QString& andImageName);

  // UITableViewCell:
  QString className() const override { return QStringLiteral("VLHomeThreeViewTableViewCell"); }

private:
  std::shared_ptr<VLHomeArcticleView> makeTile(const CGRect& frame, const QString& dimImage);

  std::shared_ptr<VLHomeArcticleView> leftUpView_;
  std::shared_ptr<VLHomeArcticleView> leftDownView_;
  std::shared_ptr<VLHomeArcticleView> rightView_;
  std::weak_ptr<RecommendThreeDelegate> delegate_;
  VLHomeArticleList articles_;
};

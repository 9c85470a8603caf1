#pragma once
// The recommend page's five-tile block: one wide tile across the top and four small tiles in two rows below it,
// each with its category badge. setFiveViewWithArray fills tile i with article i (further articles are ignored,
// missing ones leave their tile as it was); a tap on a filled tile hands its article to the delegate, once per
// tap however often the cell is refilled.

#include "RecommendFiveDelegate.h"
#include "VLHomeAllData.h"

#include "UIKit/UITableViewCell.h"

#include <array>
#include <memory>

class UIImageView;
class VLHomeFiveView;

class VLHomeFiveViewTableViewCell : public UITableViewCell {
public:
  static constexpr int kTileCount = 5;
  // Wide tile height, small tile width and height for a screen `width` wide, and the whole row's height.
  static CGFloat topHeight(CGFloat width) { return width / 2.35; }
  static CGFloat smallWidth(CGFloat width) { return (width - 2) * 0.5; }
  static CGFloat smallHeight(CGFloat width) { return smallWidth(width) / 1.5; }
  static CGFloat cellHeight(CGFloat width) { return topHeight(width) + 2 * smallHeight(width) + 94; }

  VLHomeFiveViewTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier);

  const VLHomeArticleList& FiveArray() const { return FiveArray_; }
  std::weak_ptr<RecommendFiveDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<RecommendFiveDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<VLHomeFiveView> tile(int index) const { return tiles_.at(size_t(index)); }
  std::shared_ptr<UIImageView> markImageView() const { return markImageView_; }

  void setFiveViewWithArray(const VLHomeArticleList& articles);

  // UITableViewCell:
  QString className() const override { return QStringLiteral("VLHomeFiveViewTableViewCell"); }

private:
  void addTile(int index, const CGRect& frame, const QString& dimImage, const QString& badge, const CGRect& badgeFrame);
  void tileTapped(qint64 tag);

  VLHomeArticleList FiveArray_;
  std::weak_ptr<RecommendFiveDelegate> delegate_;
  // topView, leftUpView, rightUpView, leftDownView, rightDownView.
  std::array<std::shared_ptr<VLHomeFiveView>, kTileCount> tiles_;
  std::shared_ptr<UIImageView> markImageView_;
};

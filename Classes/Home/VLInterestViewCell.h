#pragma once
// A card of the interest channel's cascade: picture, title, category name, read count and date on a white
// rounded card as wide as a column. The card shows nothing until its picture has arrived; then it sizes itself
// to the picture scaled to the column width plus its text, stores that size in the article and, when it
// changed, asks its delegate to lay that one item out again.

#include "VLInterestViewCellDelegate.h"

#include "UIKit/UICollectionViewCell.h"

#include <memory>

class UIImageView;
class UILabel;
class VLColumnModel;
class VLInterestViewCellButton;

class VLInterestViewCell : public UICollectionViewCell {
public:
  explicit VLInterestViewCell(const CGRect& frame = {});

  // The column width on this screen: (W - 30) / 2.
  static CGFloat columnWidth();
  // The card's size for a picture of that size and a title of that height.
  static CGSize cardSize(const CGSize& pictureSize, CGFloat titleHeight);

  void setInterestCellWithModel(const std::shared_ptr<VLColumnModel>& model, const NSIndexPath& andIndexPath);

  std::weak_ptr<VLInterestViewCellDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VLInterestViewCellDelegate> delegate) { delegate_ = std::move(delegate); }

  std::shared_ptr<UIView> backView() const { return backView_; }
  std::shared_ptr<UIImageView> cellImageView() const { return cellImageView_; }
  std::shared_ptr<UILabel> artTitleLabel() const { return artTitleLabel_; }
  std::shared_ptr<VLInterestViewCellButton> sortBtn() const { return sortBtn_; }
  std::shared_ptr<UILabel> readNumberLabel() const { return readNumberLabel_; }
  std::shared_ptr<UILabel> timeLabel() const { return timeLabel_; }

  // UIView:
  QString className() const override { return QStringLiteral("VLInterestViewCell"); }

private:
  // Lays the card out for its arrived picture and reports a new size.
  void pictureDidArrive(const std::shared_ptr<VLColumnModel>& model, const NSIndexPath& indexPath,
                        const CGSize& pictureSize, const CGRect& titleRect, const CGRect& countRect);

  std::weak_ptr<VLInterestViewCellDelegate> delegate_;
  std::shared_ptr<UIView> backView_;
  std::shared_ptr<UIImageView> cellImageView_;
  std::shared_ptr<UILabel> artTitleLabel_;
  std::shared_ptr<VLInterestViewCellButton> sortBtn_;
  std::shared_ptr<UIImageView> readNumberImageView_;
  std::shared_ptr<UILabel> readNumberLabel_;
  std::shared_ptr<UILabel> timeLabel_;
  // The model the card shows now: a late picture of an earlier model is ignored.
  std::weak_ptr<VLColumnModel> shown_;
};

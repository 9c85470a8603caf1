#pragma once
// The category page's header: the band in the category's colour, one to three category pictures (one: large;
// two: large then small; three or more: small, large, small of the first three) and the description between
// quotation marks. A tapped picture reports its index to the delegate. An empty category list shows the band only.

#include "VLThreeSortRoundDetailViewDelegate.h"

#include "Other/VLAllTypeInfoModel.h"
#include "UIKit/UIView.h"

#include <memory>

class UIImageView;
class UILabel;
class VLThreeSortRoundView;

class VLThreeSortRoundDetailView : public UIView {
public:
  VLThreeSortRoundDetailView(const CGRect& frame, const VLThreeSortList& withReferenceThreeSortArray,
                             const QString& withThirdTypeName);

  // Adds the description and its quotation marks, sized to the text.
  void threeSortDesribeLabel(const QString& text);

  const VLThreeSortList& referenceThreeSortArray() const { return referenceThreeSortArray_; }
  std::shared_ptr<VLThreeSortRoundView> threeSortRoundView() const { return threeSortRoundView_; }
  std::shared_ptr<UIImageView> referenceFirstImageView() const { return pictures_[0]; }
  std::shared_ptr<UIImageView> referenceSecondImageView() const { return pictures_[1]; }
  std::shared_ptr<UIImageView> referenceThirdImageView() const { return pictures_[2]; }
  std::shared_ptr<UIImageView> quotesLeftImageView() const { return quotesLeftImageView_; }
  std::shared_ptr<UIImageView> quotesRightImageView() const { return quotesRightImageView_; }
  std::shared_ptr<UILabel> describeThreeSortLabel() const { return describeThreeSortLabel_; }
  void setDelegate(std::weak_ptr<VLThreeSortRoundDetailViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // The bundle picture of a category: large "%@60x60填充" or small "%@40x40".
  static QString pictureName(const QString& categoryName, bool large);

  QString className() const override { return QStringLiteral("VLThreeSortRoundDetailView"); }

private:
  void addPictures();
  void addPicture(int index, const CGRect& frame, bool large);
  void pictureTapped(qint64 tag);

  VLThreeSortList referenceThreeSortArray_;
  std::shared_ptr<VLThreeSortRoundView> threeSortRoundView_;
  std::shared_ptr<UIImageView> pictures_[3];
  std::shared_ptr<UIImageView> quotesLeftImageView_;
  std::shared_ptr<UIImageView> quotesRightImageView_;
  std::shared_ptr<UILabel> describeThreeSortLabel_;
  std::weak_ptr<VLThreeSortRoundDetailViewDelegate> delegate_;
};

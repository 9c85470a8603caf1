#pragma once
// A section header or footer of the my-subscriptions grid: the header names the second-level category, the
// footer shows the editing hint and, when asked, a separator rule along its bottom edge.

#include "Other/VLTwoSortModel.h"
#include "UIKit/UICollectionReusableView.h"

#include <memory>

class UILabel;

class VLMyCollectionReusableView : public UICollectionReusableView {
public:
  explicit VLMyCollectionReusableView(const CGRect& frame = {});

  // A header (YES) shows the model's name; a footer (NO) shows the hint and does not read the model.
  void setReusableViewWithModel(const std::shared_ptr<VLTwoSortModel>& model, bool andIsSectionHeader);
  // Adds the rule along the bottom edge, once.
  void setBorderView();

  std::shared_ptr<UILabel> label() const { return label_; }

  // UICollectionReusableView:
  void prepareForReuse() override;
  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("VLMyCollectionReusableView"); }

private:
  friend class VLMyCollectionReusableViewTestAPI;
  std::shared_ptr<UIView> borderView() const { return borderView_; }
  std::shared_ptr<UILabel> label_;
  std::shared_ptr<UIView> borderView_;
};

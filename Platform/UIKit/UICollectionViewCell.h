#pragma once
// An item of a collection view. Subclasses put their views in contentView; the background views show behind it,
// the selected one while the cell is selected or highlighted.

#include "UICollectionReusableView.h"

#include <memory>

class UICollectionViewCell : public UICollectionReusableView {
public:
  explicit UICollectionViewCell(const CGRect& frame = {});

  std::shared_ptr<UIView> contentView() const { return contentView_; }
  std::shared_ptr<UIView> backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<UIView> view);
  std::shared_ptr<UIView> selectedBackgroundView() const { return selectedBackgroundView_; }
  void setSelectedBackgroundView(std::shared_ptr<UIView> view);

  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted);

  // UIView:
  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("UICollectionViewCell"); }

private:
  void updateBackgrounds();

  std::shared_ptr<UIView> contentView_;
  std::shared_ptr<UIView> backgroundView_;
  std::shared_ptr<UIView> selectedBackgroundView_;
  bool selected_ = false;
  bool highlighted_ = false;
};

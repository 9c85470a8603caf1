#pragma once
// One tile of the recommend page's five-tile block: a picture filling the tile and its title, drawn over the
// picture near its bottom in the wide style, or below it in grey, two lines at most, in the small style.

#include "UIKit/UIView.h"

#include <memory>

class UIImageView;
class UILabel;
class VLHomeArticleModel;

class VLHomeFiveView : public UIView {
public:
  explicit VLHomeFiveView(const CGRect& frame);

  std::shared_ptr<UIImageView> FiveImageView() const { return FiveImageView_; }
  std::shared_ptr<UILabel> FiveImageLabel() const { return FiveImageLabel_; }

  void setViewWithTopViewModel(const VLHomeArticleModel& model);
  void setViewWithFourViewModel(const VLHomeArticleModel& model);

  // UIView:
  QString className() const override { return QStringLiteral("VLHomeFiveView"); }

private:
  void loadImage(const VLHomeArticleModel& model);

  std::shared_ptr<UIImageView> FiveImageView_;
  std::shared_ptr<UILabel> FiveImageLabel_;
};

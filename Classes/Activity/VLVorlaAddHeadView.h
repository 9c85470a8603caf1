#pragma once
// The hub's section header: a small orange bar and "活动推荐" on white.

#include "UIKit/UIView.h"

#include <memory>

class UILabel;

class VLVorlaAddHeadView : public UIView {
public:
  static constexpr CGFloat kHeight = 40;

  explicit VLVorlaAddHeadView(const CGRect& frame);

  std::shared_ptr<UIView> headLabelLeftView() const { return headLabelLeftView_; }
  std::shared_ptr<UILabel> headLabel() const { return headLabel_; }

  // UIView:
  QString className() const override { return QStringLiteral("VLVorlaAddHeadView"); }

private:
  std::shared_ptr<UIView> headLabelLeftView_;
  std::shared_ptr<UILabel> headLabel_;
};

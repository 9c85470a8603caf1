#pragma once
// The header of "我的活动": the "donate" picture with "爱心捐赠" and the money ("¥ %.2f"), and under it the
// points ("总共获得积分%ld"), in orange.

#include "UIKit/UIView.h"

#include <memory>

class UIImageView;
class UILabel;

class VLVorlaAddMyIntegralView : public UIView {
public:
  explicit VLVorlaAddMyIntegralView(const CGRect& frame);

  void setActivityViewData(float money, qint64 andTotalIntegral);

  std::shared_ptr<UILabel> donateMoneyLabel() const { return donateMoneyLabel_; }
  std::shared_ptr<UILabel> totalIntegralLabel() const { return totalIntegralLabel_; }

  // UIView:
  QString className() const override { return QStringLiteral("VLVorlaAddMyIntegralView"); }

private:
  std::shared_ptr<UIImageView> donateImageView_;
  std::shared_ptr<UILabel> loveDonateLabel_;
  std::shared_ptr<UILabel> donateMoneyLabel_;
  std::shared_ptr<UILabel> totalIntegralLabel_;
};

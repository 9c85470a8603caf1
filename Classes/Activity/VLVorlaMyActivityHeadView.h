#pragma once
// The head of the check-in screens: the streak ("连续打卡%@天" and on the calendar "%@天"), the points under
// "累计积分" and the donation under "爱心捐赠" ("¥%.2f"). A screen without donations hides the donation: its three
// views go and the calendar grows into their place.

#include "UIKit/UIView.h"

#include <memory>

class UIImageView;
class UILabel;

class VLVorlaMyActivityHeadView : public UIView {
public:
  explicit VLVorlaMyActivityHeadView(const CGRect& frame);

  void setHeadViewDetail(double days, double withIntegrl, double withloveDonateMoney);
  void hideDonation();

  std::shared_ptr<UILabel> launchCardDaysLabel() const { return launchCardDaysLabel_; }
  std::shared_ptr<UILabel> integrlCountLabel() const { return integrlCountLabel_; }
  std::shared_ptr<UIImageView> DateImageView() const { return DateImageView_; }
  std::shared_ptr<UILabel> DateLabel() const { return DateLabel_; }
  std::shared_ptr<UILabel> loveDonateLabel() const { return loveDonateLabel_; }
  std::shared_ptr<UIImageView> loveDonateImageView() const { return loveDonateImageView_; }
  std::shared_ptr<UILabel> loveDonateMoneyLabel() const { return loveDonateMoneyLabel_; }

  // UIView:
  QString className() const override { return QStringLiteral("VLVorlaMyActivityHeadView"); }

private:
  std::shared_ptr<UILabel> launchCardDaysLabel_;
  std::shared_ptr<UILabel> integrlTopLabel_;
  std::shared_ptr<UILabel> integrlCountLabel_;
  std::shared_ptr<UIImageView> DateImageView_;
  std::shared_ptr<UILabel> DateLabel_;
  std::shared_ptr<UILabel> loveDonateLabel_;
  std::shared_ptr<UIImageView> loveDonateImageView_;
  std::shared_ptr<UILabel> loveDonateMoneyLabel_;
};

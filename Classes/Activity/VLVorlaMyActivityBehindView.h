#pragma once
// The run check-in's lower panel: today's steps ("今日步数", "<n>步"), the share button "分享" (telling the
// delegate share) and the totals row of mileage, steps and calories.

#include "VLVorlaMyActivityBehindViewDelegate.h"

#include "UIKit/UIView.h"

#include <memory>

class UIButton;
class UILabel;
class VLVorlaMyActivityBehindMSCView;

class VLVorlaMyActivityBehindView : public UIView {
public:
  explicit VLVorlaMyActivityBehindView(const CGRect& frame);

  void setDelegate(std::weak_ptr<VLVorlaMyActivityBehindViewDelegate> delegate) { delegate_ = std::move(delegate); }
  void setBehindView(double todaySteps, double totalMileage, double totalSteps, double totalCalorie);

  std::shared_ptr<UIButton> shareButton() const { return shareButton_; }

  QString className() const override { return QStringLiteral("VLVorlaMyActivityBehindView"); }

private:
  friend class VLVorlaMyActivityBehindViewTestAPI;
  std::shared_ptr<UILabel> stepCountLabel() const { return stepCountLabel_; }
  std::shared_ptr<VLVorlaMyActivityBehindMSCView> mscView() const { return mscView_; }
  void addTodaySteps();
  void addShareButton();

  std::shared_ptr<UILabel> stepCountLabel_;
  std::shared_ptr<UIButton> shareButton_;
  std::shared_ptr<VLVorlaMyActivityBehindMSCView> mscView_;
  std::weak_ptr<VLVorlaMyActivityBehindViewDelegate> delegate_;
};

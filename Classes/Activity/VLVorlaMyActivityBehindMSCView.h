#pragma once
// The run check-in's totals row: three equal columns "总里程数", "总步数", "消耗卡路里" with their values below
// and thin amber dividers between them.

#include "UIKit/UIView.h"

#include <QString>
#include <memory>
#include <vector>

class UILabel;

class VLVorlaMyActivityBehindMSCView : public UIView {
public:
  explicit VLVorlaMyActivityBehindMSCView(const CGRect& frame);

  // The three texts, in column order.
  void setMileageStepCalorieData(const QString& mileage, const QString& step, const QString& calorie);
  const std::vector<std::shared_ptr<UILabel>>& valueLabels() const { return valueLabels_; }

  QString className() const override { return QStringLiteral("VLVorlaMyActivityBehindMSCView"); }

private:
  std::vector<std::shared_ptr<UILabel>> valueLabels_;
};

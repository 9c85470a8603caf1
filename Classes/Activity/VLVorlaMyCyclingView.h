#pragma once
// The cycling check-in panel: today's kilometres under a bicycle icon (yellow once today is checked in),
// the total, the input with "提交", a share button and the note on the 80 km daily limit.

#include "VLVorlaMyCyclingViewDelegate.h"

#include "UIKit/UIView.h"

#include <QList>
#include <memory>

class UIButton;
class UIImageView;
class UILabel;
class VLVorlaTextFieldView;

class VLVorlaMyCyclingView : public UIView {
public:
  explicit VLVorlaMyCyclingView(const CGRect& frame);

  // The icon turns yellow when today's mark is set and stays as it was otherwise; an empty week makes it grey.
  void setMyCyclingViewData(double todayMileage, double andTotalMileageCount, const QList<double>& withWeeksArray);
  QString judgeWeekDay() const;
  void setDelegate(std::weak_ptr<VLVorlaMyCyclingViewDelegate> delegate) { delegate_ = std::move(delegate); }

  std::shared_ptr<UIImageView> todayMileageImageView() const { return todayMileageImageView_; }
  std::shared_ptr<UILabel> mileageCountLabel() const { return mileageCountLabel_; }
  std::shared_ptr<UILabel> totalMileageCountLabel() const { return totalMileageCountLabel_; }
  std::shared_ptr<VLVorlaTextFieldView> inputMyMileageTextField() const { return inputMyMileageTextField_; }
  std::shared_ptr<UIButton> submitButton() const { return submitButton_; }
  std::shared_ptr<UIButton> shareButton() const { return shareButton_; }
  // Whether the icon shows today's check-in.
  bool showsCheckedIn() const { return checkedIn_; }
  void setCheckedIn(bool checkedIn);
  // The mileage field: its text, closing its keyboard, emptying it after a check-in.
  QString typedMileage() const;
  void endMileageEditing();
  void clearMileage();

  // UIView:
  QString className() const override { return QStringLiteral("VLVorlaMyCyclingView"); }

private:
  std::shared_ptr<UIImageView> todayMileageImageView_;
  std::shared_ptr<UILabel> todayMileageLabel_;
  std::shared_ptr<UILabel> mileageCountLabel_;
  std::shared_ptr<UIButton> shareButton_;
  std::shared_ptr<UILabel> totalMileageTopLabel_;
  std::shared_ptr<UILabel> totalMileageCountLabel_;
  std::shared_ptr<VLVorlaTextFieldView> inputMyMileageTextField_;
  std::shared_ptr<UIButton> submitButton_;
  std::shared_ptr<UILabel> restLabel_;
  std::weak_ptr<VLVorlaMyCyclingViewDelegate> delegate_;
  bool checkedIn_ = false;
};

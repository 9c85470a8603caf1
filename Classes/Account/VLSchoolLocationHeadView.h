#pragma once
// The school picker's input row: "您的学校:" and the text view the user types a school's name into.

#include "UIKit/UIView.h"

#include <memory>

class UILabel;
class UITextView;

class VLSchoolLocationHeadView : public UIView {
public:
  explicit VLSchoolLocationHeadView(const CGRect& frame);

  std::shared_ptr<UILabel> locationLabel() const { return locationLabel_; }
  std::shared_ptr<UITextView> schoolNameTextView() const { return schoolNameTextView_; }
  QString schoolName() const;
  void endEditing();
  void allowEditing();

  QString className() const override { return QStringLiteral("VLSchoolLocationHeadView"); }

private:
  std::shared_ptr<UILabel> locationLabel_;
  std::shared_ptr<UITextView> schoolNameTextView_;
};

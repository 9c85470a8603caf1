#pragma once
// The week strip of the check-in screens: "本周打卡情况", the seven-day list and the badge "已打卡", shown once
// today's mark is set and never hidden by the strip itself.

#include "UIKit/UIView.h"

#include <QList>
#include <memory>

class UIButton;
class UILabel;
class VLVorlaMyActivityMiddleCollectionView;

class VLVorlaMyActivityMiddleView : public UIView {
public:
  explicit VLVorlaMyActivityMiddleView(const CGRect& frame);

  void setShowLaunchCardButton(const QList<double>& weeksArray);
  QString judgeWeekDay() const;
  void setWeekDays(const QList<double>& weeksArray);
  // Whether the check-in button shows (today is not checked in yet).
  bool offersCheckIn() const;

  std::shared_ptr<UIButton> launchCardButton() const { return launchCardButton_; }
  std::shared_ptr<VLVorlaMyActivityMiddleCollectionView> vorlaMiddleCollectionView() const {
    return vorlaMiddleCollectionView_;
  }

  // UIView:
  QString className() const override { return QStringLiteral("VLVorlaMyActivityMiddleView"); }

private:
  std::shared_ptr<UILabel> launchCardLabel_;
  std::shared_ptr<UIButton> launchCardButton_;
  std::shared_ptr<VLVorlaMyActivityMiddleCollectionView> vorlaMiddleCollectionView_;
};

#pragma once
// One day of the check-in week: its name ("今天" for today once the week is known) over a yellow mark for a day
// with a check-in, a grey one otherwise.

#include "UIKit/NSIndexPath.h"
#include "UIKit/UICollectionViewCell.h"

#include <QList>
#include <memory>

class UIImageView;
class UILabel;

class VLVorlaMyActivityMiddleCollectionViewCell : public UICollectionViewCell {
public:
  explicit VLVorlaMyActivityMiddleCollectionViewCell(const CGRect& frame = {});

  // Row 0 is Monday. A week list too short for the row shows the plain day with a grey mark.
  void setCollectionCell(const QList<double>& weeksArray, const NSIndexPath& withIndexPath);
  QString judgeWeekDay() const;

  std::shared_ptr<UILabel> weekLabel() const { return weekLabel_; }
  std::shared_ptr<UIImageView> launchCardImageView() const { return launchCardImageView_; }

  // UIView:
  QString className() const override { return QStringLiteral("VLVorlaMyActivityMiddleCollectionViewCell"); }
  void layoutSubviews() override;

private:
  std::shared_ptr<UILabel> weekLabel_;
  std::shared_ptr<UIImageView> launchCardImageView_;
};

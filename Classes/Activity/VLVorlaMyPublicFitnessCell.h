#pragma once
// A row of the fitness pull-down list: the exercise's name in white on dark grey, after the check mark
// "chosen_hollow" that shows on the exercise shown, with a white line under the name.

#include "UIKit/UITableViewCell.h"

#include <memory>

class UIImageView;
class UILabel;

class VLVorlaMyPublicFitnessCell : public UITableViewCell {
public:
  explicit VLVorlaMyPublicFitnessCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                      const QString& reuseIdentifier = {});

  void setFitness(const QString& name, bool chosen);
  void setChosen(bool chosen);

  std::shared_ptr<UIImageView> checkImageView() const { return checkImageView_; }
  std::shared_ptr<UILabel> fitnessNameLabel() const { return fitnessNameLabel_; }

  // UIView:
  QString className() const override { return QStringLiteral("VLVorlaMyPublicFitnessCell"); }

private:
  std::shared_ptr<UIImageView> checkImageView_;
  std::shared_ptr<UILabel> fitnessNameLabel_;
  std::shared_ptr<UIView> separatorView_;
};

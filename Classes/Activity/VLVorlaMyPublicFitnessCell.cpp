/*
 * Builds one row of the exercise list and switches its check mark. The geometry is fixed for a row
 * 40 points high, with the separator on its last point. The mark starts hidden, and the list then
 * drives it through setFitness when it fills a row or setChosen when only the choice moves.
 */
#include "VLVorlaMyPublicFitnessCell.h"

#include "VLActivityPage.h"

#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"

VLVorlaMyPublicFitnessCell::VLVorlaMyPublicFitnessCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
  setBackgroundColor(VLPalette::kText);
  contentView()->setBackgroundColor(VLPalette::kText);
  setSelectionStyle(UITableViewCellSelectionStyle::None);
  checkImageView_ = std::make_shared<UIImageView>(CGRect(15, 10, 20, 20));
  checkImageView_->setContentMode(UIViewContentMode::ScaleAspectFit);
  checkImageView_->setImage(UIImage::imageNamed(QStringLiteral("chosen_hollow")));
  checkImageView_->setHidden(true);
  contentView()->addSubview(checkImageView_);
  fitnessNameLabel_ = VLActivityPage::label(CGRect(45, 10, 70, 20), Qt::white, VLFontScale::kBody);
  fitnessNameLabel_->setAdjustsFontSizeToFitWidth(true);
  contentView()->addSubview(fitnessNameLabel_);
  separatorView_ = std::make_shared<UIView>(CGRect(45, 39, 70, 1));
  separatorView_->setBackgroundColor(Qt::white);
  contentView()->addSubview(separatorView_);
}

// Sets the name and the mark together, so a reused cell cannot keep the mark of the row it showed
// before.
void VLVorlaMyPublicFitnessCell::setFitness(const QString& name, bool chosen) {
  fitnessNameLabel_->setText(name);
  setChosen(chosen);
}

void VLVorlaMyPublicFitnessCell::setChosen(bool chosen) { checkImageView_->setHidden(!chosen); }

/*
 * Lays out the rows of a table in one of two forms, chosen by section when the cell is
 * constructed: a large profile row for section 0 and an icon row for the others. Sizes are
 * proportions of a screen 736 points high. setNameLabelandGrade later fills the name from the
 * login session and fits the label to it.
 */
#include "VLZMyTableViewCell.h"

#include "Other/VLFontScale.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLPalette.h"
#include "Other/VLScreenClass.h"
#include "UIKit/CALayer.h"
#include "UIKit/TextMeasure.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

#include <algorithm>

namespace {

const QColor kRowTextColor = VLPalette::kText;


// Rows per section of the tab; the last row of sections 1 and 3 draws its line from the left edge.
bool isLastRow(const NSIndexPath& indexPath) {
  // The last rows are fixed numbers, so adding or removing a row in section 1 or 3 means changing
  // them here.
  return (indexPath.section() == 1 && indexPath.row() == 2) || (indexPath.section() == 3 && indexPath.row() == 4);
}

}  // namespace

// Gives 85 points on a screen 736 high and about 77 on one 667 high.
CGFloat VLZMyTableViewCell::profileRowHeight() { return VLScreenClass::height() * 85 / 736; }

CGFloat VLZMyTableViewCell::rowHeight() { return VLScreenClass::height() * 60 / 736; }

VLZMyTableViewCell::VLZMyTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                       const NSIndexPath& indexPath)
    : UITableViewCell(style, reuseIdentifier) {
  setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
  setSelectionStyle(UITableViewCellSelectionStyle::None);
  // The form, the icon and the line are settled here from indexPath and are not changed later in
  // this class. A cell should therefore be reused only for the row it was built for.
  if (indexPath.section() == 0) {
    buildProfileRow();
  } else {
    buildOrdinaryRow(indexPath);
  }
}

void VLZMyTableViewCell::buildProfileRow() {
  const CGFloat height = profileRowHeight();
  const CGFloat diameter = VLScreenClass::height() * 60 / 736;
  // Centred vertically: at a height of 736 the row is 85 and the picture 60, which leaves 12.5
  // points above and below.
  userImageView_ = std::make_shared<UIImageView>(CGRect(20, (height - diameter) / 2, diameter, diameter));
  userImageView_->layer().setCornerRadius(diameter / 2);
  userImageView_->setClipsToBounds(true);
  contentView()->addSubview(userImageView_);
  const CGFloat nameX = userImageView_->frame().right() + 20;
  nameLabel_ = std::make_shared<UILabel>(CGRect(nameX, 0, VLScreenClass::width() - nameX, height));
  nameLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kCallout));
  nameLabel_->setTextColor(kRowTextColor);
  contentView()->addSubview(nameLabel_);
  line_ = std::make_shared<UIView>(CGRect(0, height - 1, VLScreenClass::width(), 1));
  line_->setBackgroundColor(VLPalette::kRowLine);
  contentView()->addSubview(line_);
}

void VLZMyTableViewCell::buildOrdinaryRow(const NSIndexPath& indexPath) {
  const CGFloat height = rowHeight();
  userImageView_ = std::make_shared<UIImageView>(CGRect(VLScreenClass::height() * 48 / 736, (height - 20) / 2, 20, 20));
  // The picture is found by position, so section 2, row 1 loads "my_2_1"; reordering rows means
  // renaming pictures.
  userImageView_->setImage(
      UIImage::imageNamed(QStringLiteral("my_%1_%2").arg(indexPath.section()).arg(indexPath.row())));
  contentView()->addSubview(userImageView_);
  const CGFloat titleX = userImageView_->frame().right() + 20;
  // The title stops 150 points before the right edge of the screen.
  nameLabel_ = std::make_shared<UILabel>(CGRect(titleX, 0, VLScreenClass::width() - titleX - 150, height));
  nameLabel_->setFont(UIFont::systemFontOfSize(VLScreenClass::isNarrow() ? VLFontScale::kCaption : VLFontScale::kBody));
  nameLabel_->setTextColor(kRowTextColor);
  contentView()->addSubview(nameLabel_);
  const CGFloat lineX = isLastRow(indexPath) ? 0 : 10;
  line_ = std::make_shared<UIView>(CGRect(lineX, height - 1, VLScreenClass::width() - lineX, 1));
  line_->setBackgroundColor(VLPalette::kRowLine);
  contentView()->addSubview(line_);
}

void VLZMyTableViewCell::setNameLabelandGrade() {
  if (!nameLabel_ || !userImageView_) return;
  const QString stored = VLLoginSingle::newinstance()->userName;
  const QString name = stored.isEmpty() ? kAnonymousName : stored;
  nameLabel_->setText(name);
  // The name starts 20 points after the picture and keeps 50 points free at the right. On a screen
  // of 414 x 736 the picture ends at 80, so the limit is 414 - 80 - 20 - 50 = 264.
  const CGFloat widest = VLScreenClass::width() - userImageView_->frame().right() - 20 - 50;
  // Measured in the font that buildProfileRow gives the label; the two have to change together or
  // the width no longer fits the text.
  const CGFloat needed = TextMeasure::sizeWithAttributes(name, UIFont::systemFontOfSize(VLFontScale::kCallout)).width();
  CGRect frame = nameLabel_->frame();
  // Rounding up avoids cutting off the last character: a width of 120.3 becomes 121, while 300 is
  // held to the limit of 264 from the example above.
  frame.setWidth(std::min(std::ceil(needed), widest));
  nameLabel_->setFrame(frame);
}

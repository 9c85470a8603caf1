/*
 * Shows an activity as a wide picture with a shade over it, which carries the title, the
 * participant count and a badge at the top right. The constructor fixes the layout from the screen
 * width, and setVorlaAddCellWithModel refills it for each model. Only the badge changes its frame
 * afterwards: a joined activity has it measured to fit its text, any other gets the fixed size
 * back.
 */
#include "VLVorlaAddTableViewCell.h"

#include "Other/VLLabelSizeHeight.h"
#include "Other/VLPalette.h"
#include "Other/VLScreenClass.h"
#include "Other/VLFontScale.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

#include <QUrl>

namespace {

std::shared_ptr<UILabel> cardWhiteLabel(const CGRect& frame, double fontSize) {
  auto label = std::make_shared<UILabel>(frame);
  label->setTextColor(Qt::white);
  label->setFont(UIFont::systemFontOfSize(fontSize));
  label->setNumberOfLines(1);
  return label;
}

}  // namespace

VLVorlaAddTableViewCell::VLVorlaAddTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
  const CGFloat pictureWidth = VLScreenClass::width() - 20;
  // Keeps the picture at 16:9. On a screen 320 wide it is 300 by 168.75 in a cell 180 high, which
  // leaves 11.25 points of space below it.
  const CGFloat pictureHeight = pictureWidth * 9 / 16;
  setFrame(CGRect(0, 0, VLScreenClass::width(), cellHeight()));
  activityImageView_ = std::make_shared<UIImageView>(CGRect(10, 0, pictureWidth, pictureHeight));
  activityImageView_->setContentMode(UIViewContentMode::ScaleAspectFill);
  activityImageView_->setClipsToBounds(true);
  contentView()->addSubview(activityImageView_);
  shadeImageView_ = std::make_shared<UIImageView>(CGRect(0, 0, pictureWidth, pictureHeight));
  shadeImageView_->setImage(UIImage::imageNamed(QStringLiteral("16比9阴影")));
  activityImageView_->addSubview(shadeImageView_);
  // Placed from the picture's bottom edge: the title takes the band from 50 to 30 points above it,
  // and the count below takes 25 to 5.
  activityLabel_ = cardWhiteLabel(CGRect(10, pictureHeight - 50, pictureWidth - 20, 20), VLFontScale::kCallout);
  shadeImageView_->addSubview(activityLabel_);
  activityParticipantsLabel_ =
      cardWhiteLabel(CGRect(10, activityLabel_->frame().bottom() + 5, pictureWidth - 20, 20), VLFontScale::kFootnote);
  shadeImageView_->addSubview(activityParticipantsLabel_);
  activityWhetherParticipantButton_ = std::make_shared<UIButton>(CGRect(pictureWidth - 40, 20, 40, 15));
  activityWhetherParticipantButton_->setTitleColor(Qt::white, UIControlState::Normal);
  activityWhetherParticipantButton_->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kSmallCaption));
  shadeImageView_->addSubview(activityWhetherParticipantButton_);
}

// Uses the full screen width, not the picture's, so the extra height becomes the gap between
// cards. It is static, so a height can be had without a cell.
CGFloat VLVorlaAddTableViewCell::cellHeight() { return VLScreenClass::width() * 9 / 16; }

void VLVorlaAddTableViewCell::setVorlaAddCellWithModel(const VLVorlaAddMainModel& model) {
  // The bundled image stands in while the picture loads.
  activityImageView_->setImageWithURL(QUrl(model.activityTitleImage),
                                      UIImage::imageNamed(QStringLiteral("载入中大图")));
  activityLabel_->setText(model.activityTitle);
  activityParticipantsLabel_->setText(QStringLiteral("已参与%1人").arg(model.joinNumber));
  auto& badge = *activityWhetherParticipantButton_;
  if (model.hasJoined != 0) {
    badge.setBackgroundColor(VLPalette::kBadgeOrange);
    badge.setTitle(QStringLiteral("已坚持%1天").arg(model.insistDays), UIControlState::Normal);
    // Has to follow setTitle, because it measures the button's current title.
    activityParticipantButton();
  } else {
    badge.setBackgroundColor(VLPalette::kBadgeGreen);
    // A reused cell may still have the wider badge of a joined activity, so the frame is set again
    // here.
    badge.setFrame(CGRect(activityImageView_->frame().width() - 40, 20, 40, 15));
    badge.setTitle(QStringLiteral("未报名"), UIControlState::Normal);
  }
}

void VLVorlaAddTableViewCell::activityParticipantButton() {
  const CGFloat pictureWidth = activityImageView_->frame().width();
  NSTextAttributes attributes;
  // The same font size as the constructor gives the badge's title; if the two differed, the
  // measured width would not fit the text.
  attributes.font = UIFont::systemFontOfSize(VLFontScale::kSmallCaption);
  const CGRect needed =
      VLLabelSizeHeight::sizeWithTitle(activityWhetherParticipantButton_->currentTitle(), pictureWidth, 15, attributes);
  // Adds 5 points of room on each side of the text and keeps the right edge 10 points inside the
  // picture. With a picture 300 wide and text 45 wide, the badge is 55 wide and runs from 235 to
  // 290.
  const CGFloat width = needed.width() + 10;
  activityWhetherParticipantButton_->setFrame(CGRect(pictureWidth - 10 - width, 20, width, 15));
}

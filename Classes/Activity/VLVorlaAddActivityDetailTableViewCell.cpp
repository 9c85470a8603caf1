/*
 * Shows one of two layouts, chosen by the row of the index path given at construction: the title
 * with its participants, place and time, or the description. The constructor creates just the
 * labels of that row, and the model's texts arrive later through the set method, which then
 * measures them and corrects the frames. For the description row the measured height goes back
 * into the model, so the cell has to be filled before that height can be used.
 */
#include "VLVorlaAddActivityDetailTableViewCell.h"

#include "Other/VLLabelSizeHeight.h"
#include "Other/VLPalette.h"
#include "Other/VLScreenClass.h"
#include "Other/VLFontScale.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

#include <cmath>

namespace {

std::shared_ptr<UILabel> detailLabel(const CGRect& frame, const QColor& colour, double fontSize) {
  auto label = std::make_shared<UILabel>(frame);
  label->setTextColor(colour);
  label->setFont(UIFont::systemFontOfSize(fontSize));
  label->setTextAlignment(NSTextAlignment::Left);
  return label;
}

// The width a line of 12-point text needs, within `limit`.
CGFloat detailTextWidth(const QString& text, const CGSize& limit) {
  NSTextAttributes attributes;
  // Has to be the same size as the font of the three labels measured with it, or their frames
  // would not fit their text.
  attributes.font = UIFont::systemFontOfSize(VLFontScale::kCaption);
  // Rounded up, since a frame even a fraction of a point too narrow can cut the text: 73.2 becomes
  // 74.
  return std::ceil(VLLabelSizeHeight::sizeWithTitle(text, limit.width(), limit.height(), attributes).width());
}

}  // namespace

// The row is fixed for the cell's lifetime and the other row's labels stay null, so a cell must
// not be reused for a different kind of row.
VLVorlaAddActivityDetailTableViewCell::VLVorlaAddActivityDetailTableViewCell(UITableViewCellStyle style,
                                                                             const QString& reuseIdentifier,
                                                                             const NSIndexPath& withIndexPath)
    : UITableViewCell(style, reuseIdentifier), indexPath_(withIndexPath) {
  setFrame(CGRect(0, 0, VLScreenClass::width(), kFirstRowHeight));
  if (indexPath_.row() == 0) {
    buildFirstRow();
  } else {
    buildSecondRow();
  }
}

void VLVorlaAddActivityDetailTableViewCell::buildFirstRow() {
  const CGFloat W = VLScreenClass::width();
  activityTitleLabel_ = detailLabel(CGRect(20, 0, W - 40, 20), VLPalette::kText, VLFontScale::kCallout);
  // These three labels start with zero width; their real frames depend on the text and are set
  // once the model arrives.
  activityParticipantsLabel_ = detailLabel(CGRect(20, 30, 0, 20), VLPalette::kSecondaryText, VLFontScale::kCaption);
  activityPlaceLabel_ = detailLabel(CGRect(25, 30, 0, 20), VLPalette::kSecondaryText, VLFontScale::kCaption);
  activityTimeLabel_ = detailLabel(CGRect(W - 20, 30, 0, 20), VLPalette::kSecondaryText, VLFontScale::kCaption);
  activityTimeLabel_->setTextAlignment(NSTextAlignment::Right);
  separatorView_ = std::make_shared<UIView>(CGRect(20, kFirstRowHeight - 5, W - 40, 1));
  separatorView_->setBackgroundColor(VLPalette::kPlaceholder);
  for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{
           activityTitleLabel_, activityParticipantsLabel_, activityPlaceLabel_, activityTimeLabel_, separatorView_}) {
    contentView()->addSubview(view);
  }
}

void VLVorlaAddActivityDetailTableViewCell::buildSecondRow() {
  const CGFloat W = VLScreenClass::width();
  activityBriefTitleLabel_ =
      detailLabel(CGRect(20, 10, W - 40, 20), VLPalette::kTertiaryText, VLFontScale::kSmallCaption);
  activityBriefLabel_ = detailLabel(CGRect(20, 30, W - 40, 0), VLPalette::kLabelText, VLFontScale::kSmallTitle);
  // Zero lifts the line limit, so the description can wrap over as many lines as it needs.
  activityBriefLabel_->setNumberOfLines(0);
  contentView()->addSubview(activityBriefTitleLabel_);
  contentView()->addSubview(activityBriefLabel_);
}

// The model is taken by non-const reference because the description row writes its cellHeight. In
// both rows the texts are set before the frames, as the frames are measured from the labels'
// current content.
void VLVorlaAddActivityDetailTableViewCell::setVorlaAddActivityDetailCellWithModel(VLVorlaAddMainModel& model) {
  if (indexPath_.row() == 0) {
    activityTitleLabel_->setText(model.activityTitle);
    activityParticipantsLabel_->setText(QStringLiteral("已有%1人参加").arg(model.joinNumber));
    activityPlaceLabel_->setText(QStringLiteral("地点:") + model.address);
    activityTimeLabel_->setText(QStringLiteral("时间:") + model.date);
    setVorlaAddActivityDetailCellFrame();
    return;
  }
  activityBriefTitleLabel_->setText(QStringLiteral("简介"));
  activityBriefLabel_->setAttributedText(VLLabelSizeHeight::lineSpacing(model.activityDescription, 5));
  setVorlaAddActivityDetailCellFrame();
  // Gives the same bottom margin of 20 as the cell's own frame. A description measured at 101.3 is
  // rounded to 102, starts at 30 and ends at 132, so the stored height is 152.
  model.cellHeight = qint64(std::ceil(activityBriefLabel_->frame().bottom() + 20));
}

void VLVorlaAddActivityDetailTableViewCell::setVorlaAddActivityDetailCellFrame() {
  const CGFloat W = VLScreenClass::width();
  if (indexPath_.row() == 0) {
    const CGFloat top = activityTitleLabel_->frame().bottom() + 10;
    const CGFloat participants = detailTextWidth(activityParticipantsLabel_->text(), CGSize(150, 40));
    activityParticipantsLabel_->setFrame(CGRect(20, top, participants, 20));
    const CGFloat place = detailTextWidth(activityPlaceLabel_->text(), CGSize(150, 40));
    // The place follows the participants, while the time is anchored to the right margin. With
    // text widths of 60, 90 and 100 on a 375-point screen they span 20 to 80, 85 to 175 and 255 to
    // 355.
    activityPlaceLabel_->setFrame(CGRect(activityParticipantsLabel_->frame().right() + 5, top, place, 20));
    const CGFloat time = detailTextWidth(activityTimeLabel_->text(), CGSize(150, 20));
    activityTimeLabel_->setFrame(CGRect(W - 20 - time, top, time, 20));
    return;
  }
  // The left inset is mirrored on the right: 375 less twice 20 leaves 335. The height limit of 1e6
  // is in effect no limit, so the label reports the full height of the wrapped text.
  const CGFloat width = W - 2 * activityBriefLabel_->frame().x();
  const CGSize fitted = activityBriefLabel_->sizeThatFits(CGSize(width, 1e6));
  activityBriefLabel_->setFrame(CGRect(activityBriefLabel_->frame().x(), activityBriefTitleLabel_->frame().bottom(),
                                       width, std::ceil(fitted.height())));
  CGRect frame = this->frame();
  // The cell grows or shrinks with its text, keeping its position and width, and the content view
  // is resized with it so that it still covers the labels it holds.
  frame.setHeight(activityBriefLabel_->frame().bottom() + 20);
  setFrame(frame);
  contentView()->setFrame(CGRect(0, 0, frame.width(), frame.height()));
}

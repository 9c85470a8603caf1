/*
 * Draws the head of the points page: avatar and name above, the level bar in the middle and
 * today's steps below. The constructor creates and places the views, each positioned from the one
 * above it, then runs setHeadViewData with zeros so that the head is complete before any reply.
 * Later calls replace the texts, resize the bar's fill and measure the bottom line again. Name and
 * photo are read from the login session at each call and not passed in.
 */
#include "VLDayAccumulateVorlaTableHeadView.h"

#include "Other/VLLabelSizeHeight.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

#include <algorithm>
#include <cmath>

namespace {

std::shared_ptr<UILabel> dayLabel(const QColor& colour, double fontSize, NSTextAlignment alignment) {
  auto label = std::make_shared<UILabel>();
  label->setTextColor(colour);
  label->setFont(UIFont::systemFontOfSize(fontSize));
  label->setTextAlignment(alignment);
  return label;
}

// Rounded up so that a label given this width is not a fraction of a point too narrow for its
// text. The font must stay the same as that of the labels measured.
CGFloat dayTextWidth(const QString& text, const CGSize& limit) {
  NSTextAttributes attributes;
  attributes.font = UIFont::systemFontOfSize(VLFontScale::kFootnote);
  return std::ceil(VLLabelSizeHeight::sizeWithTitle(text, limit.width(), limit.height(), attributes).width());
}

}  // namespace

VLDayAccumulateVorlaTableHeadView::VLDayAccumulateVorlaTableHeadView(const CGRect& frame) : UIView(frame) {
  const CGFloat W = frame.width();
  const CGFloat H = frame.height();
  const CGFloat S = UIScreen::mainScreen().bounds().width();
  // The avatar's size follows the head's height; half of it as corner radius, with clipping on,
  // makes the picture a circle.
  const CGFloat side = 0.3 * H;
  avatarImageView_ = std::make_shared<UIImageView>(CGRect(W / 2 - side / 2, 20, side, side));
  avatarImageView_->setContentMode(UIViewContentMode::ScaleAspectFill);
  avatarImageView_->setClipsToBounds(true);
  avatarImageView_->layer().setCornerRadius(side / 2);
  avatarImageView_->setImage(UIImage::imageNamed(QStringLiteral("默认头像-大有阴影")));
  nameLabel_ = dayLabel(VLPalette::kGradeBrown, VLFontScale::kCallout, NSTextAlignment::Center);
  nameLabel_->setFrame(CGRect(0, avatarImageView_->frame().bottom() + 5, W, 20));
  const CGFloat gradeTop = nameLabel_->frame().bottom() + 5;
  gradeLabel_ = dayLabel(VLPalette::kGradeBrown, VLFontScale::kFootnote, NSTextAlignment::Right);
  // Offsets are for a 414-point wide screen and scale with the real one. At 414 the level text
  // runs from 47 to 127, the track from 137 to 277, and the count starts at 287, which leaves gaps
  // of 10.
  gradeLabel_->setFrame(CGRect(W / 2 - S * 160 / 414, gradeTop, S * 80 / 414, 20));
  gradeTrackView_ = std::make_shared<UIView>(CGRect(W / 2 - S * 70 / 414, gradeTop + 5, S * 140 / 414, 10));
  gradeTrackView_->setBackgroundColor(Qt::white);
  gradeTrackView_->layer().setCornerRadius(5);
  gradeTrackView_->layer().setBorderWidth(1);
  gradeTrackView_->layer().setBorderColor(VLPalette::kSecondaryText);
  // Cuts the square-cornered fill to the track's rounded ends.
  gradeTrackView_->setClipsToBounds(true);
  gradeFillView_ = std::make_shared<UIView>(CGRect(0, 0, 0, 10));
  gradeFillView_->setBackgroundColor(VLPalette::kTaskYellow);
  gradeTrackView_->addSubview(gradeFillView_);
  gradeCountLabel_ = dayLabel(VLPalette::kTaskYellow, VLFontScale::kSmallCaption, NSTextAlignment::Left);
  gradeCountLabel_->setFrame(CGRect(gradeTrackView_->frame().right() + 10, gradeTop, 80, 20));
  todayLabel_ = dayLabel(VLPalette::kTaskYellow, VLFontScale::kFootnote, NSTextAlignment::Left);
  todayLabel_->setText(QStringLiteral("今日累计"));
  stepCountLabel_ = dayLabel(VLPalette::kTaskOrange, VLFontScale::kFootnote, NSTextAlignment::Left);
  stepUnitLabel_ = dayLabel(VLPalette::kTaskYellow, VLFontScale::kFootnote, NSTextAlignment::Left);
  stepUnitLabel_->setText(QStringLiteral("步"));
  for (const auto& view :
       std::initializer_list<std::shared_ptr<UIView>>{avatarImageView_, nameLabel_, gradeLabel_, gradeTrackView_,
                                                      gradeCountLabel_, todayLabel_, stepCountLabel_, stepUnitLabel_}) {
    addSubview(view);
  }
  // Must stay last, since it writes to the labels and track created above. A total of 0 gives an
  // empty bar and "0/0".
  setHeadViewData(0, 0, 0, 0, 0);
}

// For a track of 140 points, 30 of 120 points fill 35, and 150 of 120 stop at 140. A negative
// count gives 0, and the check on levelTotal keeps the division from meeting a zero.
CGFloat VLDayAccumulateVorlaTableHeadView::fillWidth(qint64 points, qint64 levelTotal, CGFloat trackWidth) {
  if (levelTotal <= 0) return 0;
  return std::clamp(CGFloat(points) * trackWidth / CGFloat(levelTotal), CGFloat(0), trackWidth);
}

void VLDayAccumulateVorlaTableHeadView::setHeadViewData(qint64 level, qint64 andGradeCount, qint64 andGradeTotalCount,
                                                        qint64 andStepCount, double) {
  auto session = VLLoginSingle::newinstance();
  // Without a login or a photo the picture already shown stays, which at first is the default
  // avatar.
  if (session->isLogined && session->userPhoto) avatarImageView_->setImage(session->userPhoto);
  nameLabel_->setText(session->userName);
  gradeLabel_->setText(QStringLiteral("lv.%1").arg(level));
  const CGFloat track = gradeTrackView_->frame().width();
  gradeFillView_->setFrame(CGRect(0, 0, fillWidth(andGradeCount, andGradeTotalCount, track), 10));
  gradeCountLabel_->setText(QStringLiteral("%1/%2").arg(andGradeCount).arg(andGradeTotalCount));
  stepCountLabel_->setText(QString::number(andStepCount));
  // Has to follow the new step count, because the line is laid out from the width of its text.
  layOutTodayLine();
}

void VLDayAccumulateVorlaTableHeadView::layOutTodayLine() {
  const CGFloat top = gradeTrackView_->frame().bottom() + 15;
  const CGFloat first = dayTextWidth(todayLabel_->text(), CGSize(130, 20));
  // Centres the first label and moves it 10 points left; the number and the unit are then chained
  // to its right edge. With a head 414 wide and a text 56 wide it starts at 207 - 28 - 10 = 169,
  // and the number at 225.
  todayLabel_->setFrame(CGRect(bounds().width() / 2 - first / 2 - 10, top, first, 20));
  // The number is measured against a width of 40 points, where the leading text gets 130.
  const CGFloat number = dayTextWidth(stepCountLabel_->text(), CGSize(40, 20));
  stepCountLabel_->setFrame(CGRect(todayLabel_->frame().right(), top, number, 20));
  stepUnitLabel_->setFrame(CGRect(stepCountLabel_->frame().right(), top, 40, 20));
}

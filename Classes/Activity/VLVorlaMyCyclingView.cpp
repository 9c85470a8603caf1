/*
 * Builds the cycling panel once, in the constructor, by stacking each row on the bottom edge of
 * the one above it. Later changes come through setMyCyclingViewData and setCheckedIn, which
 * rewrite the two distances and the icon. The panel judges no input: its buttons only call the
 * weakly held delegate, which then reads the typed text back through typedMileage. checkedIn_ and
 * the icon image change together in setCheckedIn.
 */
#include "VLVorlaMyCyclingView.h"

#include "VLVorlaAddActivityModel.h"
#include "VLVorlaWeekDays.h"

#include "Other/VLScreenClass.h"
#include "Other/VLVorlaTextFieldView.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

namespace {

std::shared_ptr<UILabel> cyclingLabel(const CGRect& frame, const QColor& colour, double fontSize) {
  auto label = std::make_shared<UILabel>(frame);
  label->setTextColor(colour);
  label->setFont(UIFont::systemFontOfSize(fontSize));
  label->setTextAlignment(NSTextAlignment::Center);
  // Long texts shrink instead of being cut off, which matters for today's distance in its
  // 60-point-wide label.
  label->setAdjustsFontSizeToFitWidth(true);
  return label;
}

}  // namespace

VLVorlaMyCyclingView::VLVorlaMyCyclingView(const CGRect& frame) : UIView(frame) {
  const CGFloat w = frame.width();
  const CGFloat h = frame.height();
  const bool narrow = VLScreenClass::isNarrow();
  // The sheet goes in first so that everything added later draws over it. The other views are its
  // siblings, not its children, so their frames are in the panel's coordinates and the controller
  // can shift them one by one through subviews().
  auto sheet = std::make_shared<UIView>(CGRect(0, 0, w, h - 20));
  sheet->setBackgroundColor(Qt::white);
  addSubview(sheet);
  // The side of the icon is half the panel's height. With a panel 320 wide and 250 high it is 125
  // points square and starts at x = 110; on a screen that is not narrow its bottom, the base of
  // the rows below, is at 135.
  todayMileageImageView_ = std::make_shared<UIImageView>(CGRect(w / 2 - 0.2 * h, narrow ? 0 : 10, 0.5 * h, 0.5 * h));
  todayMileageImageView_->setContentMode(UIViewContentMode::ScaleAspectFit);
  todayMileageImageView_->setImage(UIImage::imageNamed(QStringLiteral("cycling_gray")));
  const CGFloat iconBottom = todayMileageImageView_->frame().bottom();
  todayMileageLabel_ =
      cyclingLabel(CGRect(w / 2 - 35, iconBottom - 20, 60, 20), VLPalette::kTertiaryText, VLFontScale::kCallout);
  todayMileageLabel_->setText(QStringLiteral("今日里程数"));
  mileageCountLabel_ =
      cyclingLabel(CGRect(w / 2 - 35, iconBottom, 60, 30), VLPalette::kSecondaryText, VLFontScale::kMediumTitle);
  mileageCountLabel_->setText(QStringLiteral("0公里"));
  shareButton_ = std::make_shared<UIButton>(CGRect(w - 40, 10, 25, 40));
  auto shareImage = std::make_shared<UIImageView>(CGRect(0, 0, 25, 25));
  shareImage->setImage(UIImage::imageNamed(QStringLiteral("activityShare_yellow")));
  shareButton_->addSubview(shareImage);
  shareButton_->setTitle(QStringLiteral("分享"), UIControlState::Normal);
  shareButton_->setTitleColor(VLPalette::kAccentText, UIControlState::Normal);
  shareButton_->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kSmallCaption));
  // The 30-point top inset pushes the title under the 25-point image inside the 40-point-high
  // button.
  shareButton_->setTitleEdgeInsets(UIEdgeInsetsMake(30, 0, 0, 0));
  shareButton_->addTarget(
      this,
      [this](UIControl&) {
        // The delegate is looked up at the moment of the tap; if it is gone, the tap does nothing.
        if (auto delegate = delegate_.lock()) delegate->share();
      },
      UIControlEvents::TouchUpInside);
  totalMileageTopLabel_ =
      cyclingLabel(CGRect(w / 2 - 100, iconBottom, 200, 20), VLPalette::kTertiaryText, VLFontScale::kCallout);
  totalMileageTopLabel_->setText(QStringLiteral("总里程数"));
  // Gets no text here; it stays blank until setMyCyclingViewData is called, which the controller
  // does right after construction.
  totalMileageCountLabel_ = cyclingLabel(CGRect(0, totalMileageTopLabel_->frame().bottom() + 10, w, 20),
                                         VLPalette::kFieldText, VLFontScale::kMediumTitle);
  inputMyMileageTextField_ = std::make_shared<VLVorlaTextFieldView>(
      CGRect(w / 2 - 120, totalMileageCountLabel_->frame().bottom() + 10, 180, 30));
  inputMyMileageTextField_->setTextFieldWithTag(0, QStringLiteral("输入我的里程数"), false, UIKeyboardType::NumberPad,
                                                NSTextAlignment::Left, 15, VLPalette::kAccent, 1, VLPalette::kFieldText,
                                                UIFont::systemFontOfSize(VLFontScale::kCallout));
  inputMyMileageTextField_->setContentVerticalAlignment(UIControlContentVerticalAlignment::Center);
  const CGRect field = inputMyMileageTextField_->frame();
  // Placed from the field's right edge, so the two move together if the field's frame is changed
  // here. On a 320-point width the field spans 40 to 220 and the button 230 to 305.
  submitButton_ = std::make_shared<UIButton>(CGRect(field.right() + 10, field.y(), 75, field.height()));
  submitButton_->setTitle(QStringLiteral("提交"), UIControlState::Normal);
  submitButton_->setTitleColor(VLPalette::kSecondaryText, UIControlState::Normal);
  submitButton_->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kCallout));
  submitButton_->setBackgroundColor(VLPalette::kPaleAccent);
  // Half the height gives fully round ends: 15 for the 30-point field.
  submitButton_->layer().setCornerRadius(field.height() / 2);
  submitButton_->layer().setBorderWidth(1);
  submitButton_->layer().setBorderColor(VLPalette::kAccent);
  submitButton_->addTarget(
      this,
      [this](UIControl&) {
        if (auto delegate = delegate_.lock()) delegate->submit();
      },
      UIControlEvents::TouchUpInside);
  restLabel_ = cyclingLabel(CGRect(0, sheet->frame().bottom() + (narrow ? 5 : 10), w, 20), VLPalette::kTertiaryText,
                            VLFontScale::kFootnote);
  restLabel_->setText(QStringLiteral("注:当日输入骑行的总里程≤80km"));
  // The element type is spelled out because the views have different classes and a plain braced
  // list could not be deduced. The order is also the stacking order, later views lying on top.
  for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{
           todayMileageImageView_, todayMileageLabel_, mileageCountLabel_, shareButton_, totalMileageTopLabel_,
           totalMileageCountLabel_, inputMyMileageTextField_, submitButton_, restLabel_}) {
    addSubview(view);
  }
}

QString VLVorlaMyCyclingView::judgeWeekDay() const { return VLVorlaWeekDays::todayName(); }

// The one place that changes checkedIn_, so that showsCheckedIn always agrees with the icon;
// change the image through here. The constructor's grey image matches the initial false.
void VLVorlaMyCyclingView::setCheckedIn(bool checkedIn) {
  checkedIn_ = checkedIn;
  todayMileageImageView_->setImage(
      UIImage::imageNamed(checkedIn ? QStringLiteral("cycling_yellow") : QStringLiteral("cycling_gray")));
}

void VLVorlaMyCyclingView::setMyCyclingViewData(double todayMileage, double andTotalMileageCount,
                                                const QList<double>& withWeeksArray) {
  mileageCountLabel_->setText(QStringLiteral("%1公里").arg(VLVorlaAddActivityModel::numberText(todayMileage)));
  totalMileageCountLabel_->setText(
      QStringLiteral("%1公里").arg(VLVorlaAddActivityModel::numberText(andTotalMileageCount)));
  // A week that has marks but none for today deliberately falls through both branches. This keeps
  // an icon that setCheckedIn(true) has just turned yellow after an accepted check-in, even if the
  // reply's week does not show today yet; only an empty week resets it.
  if (withWeeksArray.isEmpty()) {
    setCheckedIn(false);
  } else if (VLVorlaWeekDays::todayIsMarked(withWeeksArray, judgeWeekDay())) {
    setCheckedIn(true);
  }
}

// Returns the text exactly as typed; trimming, parsing and range checks are the controller's part.
QString VLVorlaMyCyclingView::typedMileage() const { return inputMyMileageTextField_->text(); }

void VLVorlaMyCyclingView::endMileageEditing() { inputMyMileageTextField_->resignFirstResponder(); }

// Called once a check-in is accepted, so an entry that was refused stays in the field and can be
// corrected.
void VLVorlaMyCyclingView::clearMileage() { inputMyMileageTextField_->setText(QString()); }

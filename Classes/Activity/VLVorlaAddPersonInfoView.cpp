/*
 * Builds a modal card with two number fields, checks what was typed and reports button taps by
 * index. The constructor sizes the view from the key window and calls setUp, which stacks the card
 * from top to bottom, each part placed from the bottom edge of the one before. A tap goes through
 * clickButton to the weakly held delegate, and the owner then calls validate, which puts the
 * static rules of checkEntries on the prompt lines. show and dismiss share one animator, so show
 * comes first.
 */
#include "VLVorlaAddPersonInfoView.h"

#include "VLVorlaAlertMotion.h"

#include "Foundation/NumberText.h"
#include "Foundation/WeakSelf.h"
#include "Other/VLPalette.h"
#include "Other/VLVorlaTextFieldView.h"
#include "Other/VLFontScale.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIWindow.h"

namespace {

constexpr CGFloat kPersonCardWidth = 270;

// Gives an empty rectangle when there is no key window, so the view is then built without a width.
CGRect personWindowFrame() {
  auto window = UIApplication::sharedApplication().keyWindow();
  return window ? window->frame() : CGRect();
}

}  // namespace

VLVorlaAddPersonInfoView::VLVorlaAddPersonInfoView(const QString& title, const QString& message,
                                                   const QString& withHeight, const QString& withWeight,
                                                   const QString& cancelButton, const QString& okButton)
    : UIView(personWindowFrame()),
      title_(title),
      message_(message),
      heightOfUser_(withHeight),
      weightOfUser_(withWeight),
      cancelButtonTitle_(cancelButton),
      okButtonTitle_(okButton) {
  // The view reaches 49 points beyond the window above and below, so the card rests 49 points above the middle.
  CGRect frame = this->frame();
  frame.setTop(-49);
  // Set after the top edge so that the final height holds whatever moving that edge did to it. A
  // window 667 high gives 765, reaching from -49 to 716. setUp must follow, because the backdrop
  // copies bounds().
  frame.setHeight(personWindowFrame().height() + 98);
  setFrame(frame);
  setUp();
}

void VLVorlaAddPersonInfoView::setUp() {
  backgroundView_ = std::make_shared<UIView>(bounds());
  backgroundView_->setBackgroundColor(Qt::black);
  backgroundView_->setAlpha(0.4);
  addSubview(backgroundView_);
  // The height of 250 is provisional; the last lines of setUp replace it once the position of the
  // buttons is known.
  alertView_ = std::make_shared<UIView>(CGRect(0, 0, kPersonCardWidth, 250));
  alertView_->setBackgroundColor(Qt::white);
  alertView_->layer().setCornerRadius(15);
  alertView_->setClipsToBounds(true);
  addSubview(alertView_);
  auto titleLabel = std::make_shared<UILabel>(CGRect(0, 0, kPersonCardWidth, 50));
  titleLabel->setText(title_);
  titleLabel->setTextAlignment(NSTextAlignment::Center);
  titleLabel->setTextColor(VLPalette::kFitnessOrange);
  alertView_->addSubview(titleLabel);
  auto separator = std::make_shared<UIView>(CGRect(0, titleLabel->frame().bottom() - 1, kPersonCardWidth, 1));
  separator->setBackgroundColor(VLPalette::kFitnessOrange);
  alertView_->addSubview(separator);
  auto messageLabel = std::make_shared<UILabel>(CGRect(0, titleLabel->frame().bottom() + 5, kPersonCardWidth, 20));
  messageLabel->setText(message_);
  messageLabel->setTextAlignment(NSTextAlignment::Center);
  messageLabel->setTextColor(VLPalette::kLabelText);
  messageLabel->setFont(UIFont::systemFontOfSize(VLFontScale::kCaption));
  alertView_->addSubview(messageLabel);
  // The message ends at 75, so this row runs from 85 to 115 and the weight row from 125 to 155.
  // The buttons then start at 165 and the card ends at 205.
  const CGFloat heightBottom =
      addEntryRow(messageLabel->frame().bottom() + 10, heightOfUser_, QStringLiteral("请输入您的身高(100-250)cm"),
                  heightTextField_, heightPromptLabel_);
  const CGFloat weightBottom = addEntryRow(heightBottom + 10, weightOfUser_, QStringLiteral("请输入您的体重(30-150)kg"),
                                           weightTextField_, weightPromptLabel_);
  const CGFloat buttonTop = weightBottom + 10;
  // Without a second title the first button takes the whole 270 points; otherwise each gets 135.
  // The tags 1 and 2 tell them apart in clickButton.
  if (okButtonTitle_.isEmpty()) {
    createButtonWithFrame(CGRect(0, buttonTop, kPersonCardWidth, 40), cancelButtonTitle_, 1);
  } else {
    createButtonWithFrame(CGRect(0, buttonTop, kPersonCardWidth / 2, 40), cancelButtonTitle_, 1);
    createButtonWithFrame(CGRect(kPersonCardWidth / 2, buttonTop, kPersonCardWidth / 2, 40), okButtonTitle_, 2);
  }
  CGRect card = alertView_->frame();
  card.setHeight(buttonTop + 40);
  alertView_->setFrame(card);
}

// field and prompt are output parameters: the caller passes its members, and they point to the new
// views afterwards. The card must already exist, since the row is added to it.
CGFloat VLVorlaAddPersonInfoView::addEntryRow(CGFloat top, const QString& labelText, const QString& placeholder,
                                              std::shared_ptr<VLVorlaTextFieldView>& field,
                                              std::shared_ptr<UILabel>& prompt) {
  auto label = std::make_shared<UILabel>(CGRect(10, top, 40, 30));
  label->setText(labelText);
  label->setTextAlignment(NSTextAlignment::Left);
  label->setTextColor(VLPalette::kText);
  label->setFont(UIFont::systemFontOfSize(VLFontScale::kBody));
  alertView_->addSubview(label);
  const CGFloat fieldLeft = label->frame().right() + 5;
  // The label ends at 50, so the field starts at 55 and is 200 wide, ending 15 points short of the
  // card's right edge.
  field = std::make_shared<VLVorlaTextFieldView>(CGRect(fieldLeft, top, kPersonCardWidth - 15 - fieldLeft, 30));
  // The default keyboard lets letters through, so checkEntries has to cope with text that is not a
  // number.
  field->setTextFieldWithTag(0, placeholder, false, UIKeyboardType::Default, NSTextAlignment::Left, 8,
                             VLPalette::kAccent, 1, VLPalette::kFieldText,
                             UIFont::systemFontOfSize(VLFontScale::kFootnote));
  field->setContentVerticalAlignment(UIControlContentVerticalAlignment::Center);
  alertView_->addSubview(field);
  // The prompt is 10 high and sits directly under the field, exactly filling the gap that setUp
  // leaves before the next row or the buttons.
  prompt = std::make_shared<UILabel>(CGRect(fieldLeft + 10, field->frame().bottom(), field->frame().width(), 10));
  prompt->setTextAlignment(NSTextAlignment::Left);
  prompt->setTextColor(VLPalette::kWarning);
  prompt->setFont(UIFont::systemFontOfSize(VLFontScale::kMicro));
  alertView_->addSubview(prompt);
  return label->frame().bottom();
}

std::shared_ptr<UIButton> VLVorlaAddPersonInfoView::createButtonWithFrame(const CGRect& frame, const QString& title,
                                                                          qint64 tag) {
  auto button = std::make_shared<UIButton>(frame);
  button->setTitle(title, UIControlState::Normal);
  button->setTitleColor(VLPalette::kText, UIControlState::Normal);
  button->setBackgroundColor(VLPalette::kAccent);
  button->setTag(tag);
  button->addTarget(
      this, [this, tag](UIControl&) { clickButton(tag); }, UIControlEvents::TouchUpInside);
  alertView_->addSubview(button);
  return button;
}

void VLVorlaAddPersonInfoView::clickButton(qint64 tag) {
  // Tags count from 1 and the delegate's index from 0, so tag 2 arrives as index 1. If the
  // delegate is gone the tap does nothing.
  if (auto delegate = delegate_.lock()) delegate->didClickButtonAtIndex(tag - 1);
}

// The first broken rule ends the check, so at most one prompt is filled and the weight is not
// judged until the height passes. The limits themselves are accepted: 100 and 250, 30 and 150.
// "170" and "65" give two empty prompts and the pair (170, 65), while "99" stops at the height
// prompt.
VLVorlaAddPersonInfoView::Check VLVorlaAddPersonInfoView::checkEntries(const QString& heightText,
                                                                       const QString& weightText) {
  const qint64 height = NumberText::integerValue(heightText);
  const qint64 weight = NumberText::integerValue(weightText);
  // Tested before the range, because empty text also reads as 0 and would otherwise get the "below
  // 100" prompt.
  if (heightText.isEmpty()) return {QStringLiteral("请输入身高!"), {}, {}};
  if (height < 100) return {QStringLiteral("请输入的身高大于100cm"), {}, {}};
  if (height > 250) return {QStringLiteral("请输入的身高小于250cm"), {}, {}};
  if (weightText.isEmpty()) return {{}, QStringLiteral("请输入体重!"), {}};
  if (weight < 30) return {{}, QStringLiteral("请输入的体重大于30kg"), {}};
  if (weight > 150) return {{}, QStringLiteral("请输入的体重小于150kg"), {}};
  return {{}, {}, std::make_pair(height, weight)};
}

std::optional<std::pair<qint64, qint64>> VLVorlaAddPersonInfoView::validate() {
  const Check check = checkEntries(heightTextField_->text(), weightTextField_->text());
  // Both prompts are written on each check, so an entry that has been corrected loses its old
  // message.
  heightPromptLabel_->setText(check.heightPrompt);
  weightPromptLabel_->setText(check.weightPrompt);
  return check.accepted;
}

void VLVorlaAddPersonInfoView::endEditing() {
  heightTextField_->resignFirstResponder();
  weightTextField_->resignFirstResponder();
}

// Keeps the animator that snapIn returns, because dismiss hands it to spinOut.
void VLVorlaAddPersonInfoView::show() { animator_ = VLVorlaAlertMotion::snapIn(sharedSelf(this), alertView_); }

void VLVorlaAddPersonInfoView::dismiss() { VLVorlaAlertMotion::spinOut(animator_, sharedSelf(this), alertView_); }

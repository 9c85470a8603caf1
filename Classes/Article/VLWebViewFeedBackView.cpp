/*
 * The constructor stacks the form from top to bottom, each part placed 10 or 20 below the bottom
 * of the one before, and finally sets the view's own height from the last part. Moving or resizing
 * one part therefore shifts all that follow. The button gets no action here; it is reached through
 * feedBackButton(), as the typed texts are through the two field getters.
 */
#include "VLWebViewFeedBackView.h"

#include "UIKit/CALayer.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIFont.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITextField.h"
#include "Other/VLPalette.h"
#include "Other/VLFontScale.h"

namespace {

const QColor kFormGrey = VLPalette::kPlaceholder;
const QColor kFormDark = VLPalette::kText;
const QColor kFormYellow = VLPalette::kAccent;

}  // namespace

VLWebViewFeedBackView::VLWebViewFeedBackView() {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  // The height stays 0 until the button has been placed.
  setFrame(CGRect(0, 0, W, 0));
  setBackgroundColor(UIColor::whiteColor());
  layer().setCornerRadius(5);
  layer().setBorderWidth(1);
  layer().setBorderColor(kFormGrey);

  feedBackLabel_ = std::make_shared<UILabel>(CGRect(20, 10, W / 4, 22));
  feedBackLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kSmallTitle));
  feedBackLabel_->setTextColor(kFormGrey);
  feedBackLabel_->setText(QStringLiteral("Vorla"));
  addSubview(feedBackLabel_);

  // The captions are kept only as subviews; the local pointers serve to place the field below each
  // one.
  auto wanted = caption(QStringLiteral("To编辑:"), feedBackLabel_->frame().bottom() + 10, W);
  textField_ = field(QStringLiteral(" 我希望看到什么类型的信息"), wanted->frame().bottom() + 10, W);
  auto source = caption(QStringLiteral("我有好货来推荐:"), textField_->frame().bottom() + 10, W);
  textField1_ = field(QStringLiteral(" 网址链接or网站/公众号/信息名称"), source->frame().bottom() + 10, W);

  const CGRect last = textField1_->frame();
  feedBackButton_ = UIButton::buttonWithType(UIButtonType::System);
  // Right-aligned with the fields, which end at W − 65. At W = 375 the button is 75 wide and spans
  // 235 to 310.
  feedBackButton_->setFrame(CGRect(last.right() - 0.2 * W, last.bottom() + 20, 0.2 * W, 26.4));
  const CGRect button = feedBackButton_->frame();
  feedBackButton_->setTitle(QStringLiteral("提交反馈"), UIControlState::Normal);
  // The font follows the button's width, so the title keeps its proportion on other screens: 75
  // wide gives 13.5.
  feedBackButton_->titleLabel()->setFont(UIFont::systemFontOfSize(0.18 * button.width()));
  feedBackButton_->setTitleColor(kFormDark, UIControlState::Normal);
  feedBackButton_->layer().setCornerRadius(0.2 * button.height());
  feedBackButton_->layer().setBorderWidth(1);
  feedBackButton_->layer().setBorderColor(kFormYellow);
  feedBackButton_->setBackgroundColor(kFormYellow);
  feedBackButton_->setAlpha(0.8);
  addSubview(feedBackButton_);

  // The vertical steps don't depend on the width: the second field ends at 151.2 and the button at
  // 197.6, so the height is 207.6.
  CGRect own = frame();
  own.setHeight(button.bottom() + 10);
  setFrame(own);
}

// Creates the label, adds it to the view and returns it, so that the caller can read its bottom
// edge.
std::shared_ptr<UILabel> VLWebViewFeedBackView::caption(const QString& text, CGFloat top, CGFloat width) {
  auto label = std::make_shared<UILabel>(CGRect(20, top, 0.6 * width, 0.8 * 22));
  label->setFont(UIFont::systemFontOfSize(VLFontScale::kBody));
  label->setTextColor(kFormDark);
  label->setText(text);
  addSubview(label);
  return label;
}

std::shared_ptr<UITextField> VLWebViewFeedBackView::field(const QString& placeholder, CGFloat top, CGFloat width) {
  auto input = std::make_shared<UITextField>(CGRect(20, top, width - 85, 22));
  input->setPlaceholder(placeholder);
  input->setFont(UIFont::systemFontOfSize(VLFontScale::kBody));
  input->setTextColor(kFormGrey);
  input->setBackgroundColor(VLPalette::kPanel);
  input->setTintColor(kFormYellow);
  // An empty view 5 wide keeps the text off the field's left edge; it needs the Always mode below
  // to stay there during editing.
  input->setLeftView(std::make_shared<UIView>(CGRect(0, 0, 5, 22)));
  input->setLeftViewMode(UITextFieldViewMode::Always);
  addSubview(input);
  return input;
}

void VLWebViewFeedBackView::clear() {
  textField_->setText(QString());
  textField1_->setText(QString());
}

/*
 * Makes and styles text fields with a decorated left side. initWithFrame creates the field and
 * picks an icon or a label as its left view; setTextFieldWithTag then applies the border, colours
 * and input settings. The shift in leftViewRectForBounds applies to whichever left view the field
 * holds, including one that a caller sets later.
 */
#include "VLCustomTextField.h"

#include "Other/VLPalette.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"

namespace {

std::shared_ptr<UIView> iconLeftView(const QString& imageName) {
  // The holder is 10 points wider than the icon, which leaves a gap before the text.
  auto holder = std::make_shared<UIView>(CGRect(0, 0, 30, 20));
  auto icon = std::make_shared<UIImageView>(CGRect(0, 0, 20, 20));
  icon->setImage(UIImage::imageNamed(imageName));
  icon->setContentMode(UIViewContentMode::ScaleAspectFill);
  holder->addSubview(icon);
  return holder;
}

std::shared_ptr<UIView> labelLeftView(const QString& text) {
  // Without a text the label is just a 15-point blank margin.
  auto label = std::make_shared<UILabel>(CGRect(0, 0, text.isEmpty() ? 15 : 50, 30));
  label->setText(text);
  label->setTextColor(VLPalette::kTertiaryText);
  return label;
}

}  // namespace

std::shared_ptr<VLCustomTextField> VLCustomTextField::initWithFrame(const CGRect& frame,
                                                                    const QString& drawingLeftViewString,
                                                                    bool andIsImage) {
  auto field = std::make_shared<VLCustomTextField>(frame);
  field->setLeftView(andIsImage ? iconLeftView(drawingLeftViewString) : labelLeftView(drawingLeftViewString));
  // UITextField hides its left view by default, so it would not show without this.
  field->setLeftViewMode(UITextFieldViewMode::Always);
  field->setTintColor(VLPalette::kAccent);
  return field;
}

void VLCustomTextField::setTextFieldWithTag(qint64 tag, const QString& andPlaceHolder, bool andSecureTextEntry,
                                            UIKeyboardType andKeyBoardType, NSTextAlignment andTextAlignment) {
  // The corners follow the height: a field 45 high gets a radius of 9.
  layer().setCornerRadius(frame().height() / 5);
  layer().setBorderColor(Qt::white);
  layer().setBorderWidth(1);
  setClearButtonMode(UITextFieldViewMode::WhileEditing);
  setTextColor(Qt::white);
  setTag(tag);
  setPlaceholder(andPlaceHolder);
  // A caller that wants another placeholder colour has to set it after this method.
  setPlaceholderColor(Qt::white);
  setSecureTextEntry(andSecureTextEntry);
  setKeyboardType(andKeyBoardType);
  setTextAlignment(andTextAlignment);
}

CGRect VLCustomTextField::leftViewRectForBounds(const CGRect& bounds) const {
  // Only the position changes: a left view that the base class puts at x 0 is placed at 15 with
  // its size kept.
  return UITextField::leftViewRectForBounds(bounds).translated(kLeftViewShift, 0);
}

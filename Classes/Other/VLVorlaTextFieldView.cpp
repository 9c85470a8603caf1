/*
 * A text field with an accent tint whose text and editing rectangles are shifted right, plus one
 * call that applies the styling a form needs. The rectangle overrides work on their own, whether
 * or not setTextFieldWithTag() has been called.
 */
#include "VLPalette.h"
#include "VLVorlaTextFieldView.h"

#include "UIKit/UIColor.h"

VLVorlaTextFieldView::VLVorlaTextFieldView(const CGRect& frame) : UITextField(frame) {
  setTintColor(VLPalette::kAccent);
}

void VLVorlaTextFieldView::setTextFieldWithTag(qint64 tag, const QString& andPlaceHolder, bool andSecureTextEntry,
                                               UIKeyboardType andKeyBoardType, NSTextAlignment andTextAlignment,
                                               double andCornerRadius, const QColor& andBorderColor,
                                               double andBorderWidth, const QColor& andTextColor,
                                               const UIFont& andFont) {
  layer().setCornerRadius(andCornerRadius);
  layer().setBorderColor(andBorderColor);
  layer().setBorderWidth(andBorderWidth);
  // The clear button mode is fixed here for every field set up through this call; the other
  // settings come from the parameters.
  setClearButtonMode(UITextFieldViewMode::WhileEditing);
  setTextColor(andTextColor);
  setFont(andFont);
  setTag(tag);
  setPlaceholder(andPlaceHolder);
  setSecureTextEntry(andSecureTextEntry);
  setKeyboardType(andKeyBoardType);
  setTextAlignment(andTextAlignment);
}

CGRect VLVorlaTextFieldView::textRectForBounds(const CGRect& bounds) const {
  // The rectangle is moved, not narrowed: a base rectangle at x 7 and 200 wide comes back at x 17,
  // still 200 wide.
  return UITextField::textRectForBounds(bounds).translated(10, 0);
}

CGRect VLVorlaTextFieldView::editingRectForBounds(const CGRect& bounds) const {
  // The platform's editing rectangle is its text rectangle; asking it would shift twice through our override.
  return UITextField::textRectForBounds(bounds).translated(10, 0);
}

#pragma once
// The text field of the activity forms and the reply bar: accent caret, text drawn 10 points in from the left.

#include "UIKit/UIFont.h"
#include "UIKit/UITextField.h"

class VLVorlaTextFieldView : public UITextField {
public:
  explicit VLVorlaTextFieldView(const CGRect& frame = {});

  void setTextFieldWithTag(qint64 tag, const QString& andPlaceHolder, bool andSecureTextEntry,
                           UIKeyboardType andKeyBoardType, NSTextAlignment andTextAlignment, double andCornerRadius,
                           const QColor& andBorderColor, double andBorderWidth, const QColor& andTextColor,
                           const UIFont& andFont);

  // UITextField:
  CGRect textRectForBounds(const CGRect& bounds) const override;
  CGRect editingRectForBounds(const CGRect& bounds) const override;
  QString className() const override { return QStringLiteral("VLVorlaTextFieldView"); }
};

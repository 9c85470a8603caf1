#pragma once
// The bordered text field of the login screen's forms: white border, text and placeholder over the background
// picture, and a left view that is either a small icon or a grey label (a blank inset without a label text).

#include "UIKit/UITextField.h"
#include "UIKit/UITextInputTraits.h"

class VLCustomTextField : public UITextField {
public:
  // isImage: `leftViewString` names the icon's image; otherwise it is the label's text.
  static std::shared_ptr<VLCustomTextField> initWithFrame(const CGRect& frame, const QString& drawingLeftViewString,
                                                          bool andIsImage);
  explicit VLCustomTextField(const CGRect& frame) : UITextField(frame) {}

  void setTextFieldWithTag(qint64 tag, const QString& andPlaceHolder, bool andSecureTextEntry,
                           UIKeyboardType andKeyBoardType, NSTextAlignment andTextAlignment);

  CGRect leftViewRectForBounds(const CGRect& bounds) const override;
  QString className() const override { return QStringLiteral("VLCustomTextField"); }

  static constexpr double kLeftViewShift = 15;
};

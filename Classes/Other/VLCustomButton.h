#pragma once
// The styled button of the account forms: white centred title, corners rounded to a fifth of the height the
// button was created with, optional image left of the title.

#include "UIKit/UIButton.h"
#include "UIKit/UIFont.h"

#include <optional>

class VLCustomButton : public UIButton {
public:
  explicit VLCustomButton(const CGRect& frame = {});

  void setButtonWithBackgroundColor(const QColor& backgroundColor, const QString& andTitle, int andBorderWidth,
                                    const QColor& andBorderColor, const std::optional<UIFont>& andFont,
                                    const QString& andImageString);
  // The image drawn into a new bitmap of that size at scale 1.
  static std::shared_ptr<UIImage> scaleFromImage(const std::shared_ptr<UIImage>& image, const CGSize& toSize);

  QString className() const override { return QStringLiteral("VLCustomButton"); }
};

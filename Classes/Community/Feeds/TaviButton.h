#pragma once
// An image button of the community screens: the picture comes from the community's resource bundle and, when
// the bundle has it, its highlighted partner ("Backx" pairs with "Back+x", "Back+x" with "Back"). The makers give
// no button for an empty name or a picture the bundle lacks.

#include "UIKit/UIButton.h"

class TaviButton : public UIButton {
public:
  using UIButton::UIButton;

  static std::shared_ptr<TaviButton> initWithNormalImageName(const QString& name, Action action);
  // A button of the image's size with the image as its normal background.
  static std::shared_ptr<TaviButton> initWithNormalImage(const std::shared_ptr<UIImage>& image);
  // The name of the highlighted partner picture, empty when the name has none.
  static QString partnerImageName(const QString& name);

  // Moves the button, keeping its size.
  void setOrigin(const CGPoint& origin);

  // UIView:
  QString className() const override { return QStringLiteral("TaviButton"); }
};

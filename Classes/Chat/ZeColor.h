#pragma once
// The chat package's colour helpers: a colour from a hexadecimal text ("#FF8000", "0xff8000", " ff8000 ") and a
// one-pixel picture of a colour. Texts that are not six hexadecimal digits after the prefix give the clear colour.

#include "UIKit/UIColor.h"
#include "UIKit/UIImage.h"

#include <QString>
#include <memory>

class ZeColor {
public:
  ZeColor() = delete;

  static UIColor colorWithHexString(const QString& text, double alpha);
  static std::shared_ptr<UIImage> imageWithColor(const UIColor& color);
};

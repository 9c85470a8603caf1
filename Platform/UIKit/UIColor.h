/*
 * Adds constructors and queries to QColor but no data of its own, so converting back to QColor
 * loses nothing. The named constructors build a QColor and rely on the implicit conversion below
 * to return it.
 */
#pragma once
// UIColor is a QColor with the phone's named constructors, so it converts both ways and paints directly.

#include <QColor>
#include <QImage>

class UIColor : public QColor {
public:
  using QColor::QColor;
  UIColor() = default;
  // Deliberately usable as an implicit conversion: the functions below return QColor expressions
  // through it.
  UIColor(const QColor& color) : QColor(color) {}

  // Components 0...255 as designers give them; alpha 0...1.
  static UIColor colorWithRGB255(int r, int g, int b, double alpha = 1.0) {
    // The float divisor keeps the fraction, so 51 becomes 0.2 where integer division would give 0.
    return QColor::fromRgbF(r / 255.0f, g / 255.0f, b / 255.0f, float(alpha));
  }
  static UIColor colorWithRed(double red, double green, double blue, double alpha) {
    return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha));
  }
  static UIColor colorWithWhite(double white, double alpha) {
    return QColor::fromRgbF(float(white), float(white), float(white), float(alpha));
  }
  // 0xRRGGBB, the form the application's colour constants use.
  static UIColor colorWithHex(quint32 rgb, double alpha = 1.0) {
    // 0x336699 splits into 51, 102 and 153. Bits above the lowest 24 are masked off, so an alpha
    // byte placed there is ignored and has to go in the alpha argument.
    return colorWithRGB255((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, alpha);
  }
  UIColor colorWithAlphaComponent(double alpha) const {
    // Works on a copy and replaces the alpha instead of multiplying it, so a half transparent
    // colour given 0.5 stays at 0.5.
    QColor c(*this);
    c.setAlphaF(float(alpha));
    return c;
  }
  double alphaComponent() const { return alphaF(); }
  // A default-constructed colour is invalid yet reports full alpha, so validity needs its own test
  // for "no colour" to count as clear.
  bool isClear() const { return !isValid() || alpha() == 0; }

  static UIColor clearColor() { return QColor(0, 0, 0, 0); }
  static UIColor whiteColor() { return QColor(255, 255, 255); }
  static UIColor blackColor() { return QColor(0, 0, 0); }
  // The 1.0 forces floating-point division; 1 / 3 in integers would give black.
  static UIColor darkGrayColor() { return colorWithWhite(1.0 / 3, 1); }
  static UIColor lightGrayColor() { return colorWithWhite(2.0 / 3, 1); }
  static UIColor grayColor() { return colorWithWhite(0.5, 1); }
  static UIColor redColor() { return QColor(255, 0, 0); }
  static UIColor greenColor() { return QColor(0, 255, 0); }
  static UIColor blueColor() { return QColor(0, 0, 255); }
  static UIColor yellowColor() { return QColor(255, 255, 0); }
  static UIColor orangeColor() { return colorWithRed(1, 0.5, 0, 1); }
  static UIColor purpleColor() { return colorWithRed(0.5, 0, 0.5, 1); }
  static UIColor brownColor() { return colorWithRed(0.6, 0.4, 0.2, 1); }
  static UIColor cyanColor() { return QColor(0, 255, 255); }
  static UIColor magentaColor() { return QColor(255, 0, 255); }
  static UIColor groupTableViewBackgroundColor() { return colorWithRGB255(239, 239, 244); }
};

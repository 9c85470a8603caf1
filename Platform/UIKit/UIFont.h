#pragma once
// A font as the application names it: family, size in points and weight. A value type. Sizes are points; the
// Qt font it makes uses pixel sizes equal to points (times the scale asked for), so text measured here matches
// what the renderer draws under its scale transform. Every family falls back to the CJK face for Chinese text,
// then to the colour emoji face (ColourEmoji).

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <optional>

enum class UIFontWeight { UltraLight, Thin, Light, Regular, Medium, Semibold, Bold, Heavy, Black };

class UIFont {
public:
  // The face that draws Chinese (and, as the system face, Latin too).
  static QString cjkFamily() { return QStringLiteral("Noto Sans CJK SC"); }
  static QString systemFamily() { return cjkFamily(); }

  UIFont() = default;
  UIFont(const QString& family, double pointSize, UIFontWeight weight = UIFontWeight::Regular);

  static UIFont systemFontOfSize(double pointSize);
  static UIFont systemFontOfSize(double pointSize, UIFontWeight weight);
  static UIFont boldSystemFontOfSize(double pointSize);
  // Unknown names still draw, through the fallback face.
  static UIFont fontWithName(const QString& fontName, double pointSize);
  // Whether the system has the face, named by family ("Trebuchet MS") or by family and style as the phone names
  // faces ("TrebuchetMS-Bold"), case and spaces aside.
  static bool isInstalled(const QString& fontName);
  // The face when the system has it, else nothing, so that the caller can fall back.
  static std::optional<UIFont> installedFontWithName(const QString& fontName, double pointSize);

  QString familyName() const { return family_; }
  QString fontName() const { return family_; }
  double pointSize() const { return pointSize_; }
  UIFontWeight weight() const { return weight_; }
  UIFont fontWithSize(double pointSize) const { return UIFont(family_, pointSize, weight_); }

  // Pixel size = pointSize * scale. Cached for scale 1.
  QFont toQFont(double scale = 1.0) const;
  QFontMetricsF metrics() const { return QFontMetricsF(toQFont()); }
  double lineHeight() const;
  double ascender() const;
  double descender() const;

  bool operator==(const UIFont& other) const {
    return family_ == other.family_ && pointSize_ == other.pointSize_ && weight_ == other.weight_;
  }

private:
  QFont makeQFont(double scale) const;

  QString family_ = systemFamily();
  double pointSize_ = 17;
  UIFontWeight weight_ = UIFontWeight::Regular;
  QFont font_ = makeQFont(1.0);
};

#include "UIFont.h"

#include "ColourEmoji.h"

#include <QFontDatabase>
#include <QTextLayout>
#include <cmath>

namespace {

QFont::Weight qtWeight(UIFontWeight weight) {
  switch (weight) {
    case UIFontWeight::UltraLight: return QFont::ExtraLight;
    case UIFontWeight::Thin: return QFont::Thin;
    case UIFontWeight::Light: return QFont::Light;
    case UIFontWeight::Regular: return QFont::Normal;
    case UIFontWeight::Medium: return QFont::Medium;
    case UIFontWeight::Semibold: return QFont::DemiBold;
    case UIFontWeight::Bold: return QFont::Bold;
    case UIFontWeight::Heavy: return QFont::ExtraBold;
    case UIFontWeight::Black: return QFont::Black;
  }
  return QFont::Normal;
}

QString squeezed(QString name) {
  name.remove(QLatin1Char(' '));
  return name.toLower();
}

// The installed family a face name stands for.
std::optional<QString> installedFamily(const QString& fontName) {
  const QString wanted = squeezed(fontName);
  if (wanted.isEmpty()) return std::nullopt;
  for (QString family : QFontDatabase::families()) {
    // Families of several foundries read "Family [Foundry]".
    family = family.section(QLatin1String(" ["), 0, 0);
    const QString name = squeezed(family);
    if (name == wanted) return family;
    if (!wanted.startsWith(name + u'-')) continue;
    for (const QString& style : QFontDatabase::styles(family)) {
      if (name + u'-' + squeezed(style) == wanted) return family;
    }
  }
  return std::nullopt;
}

}  // namespace

UIFont::UIFont(const QString& family, double pointSize, UIFontWeight weight)
    : family_(family.isEmpty() ? systemFamily() : family),
      pointSize_(pointSize),
      weight_(weight),
      font_(makeQFont(1.0)) {}

UIFont UIFont::systemFontOfSize(double pointSize) { return UIFont(systemFamily(), pointSize); }

UIFont UIFont::systemFontOfSize(double pointSize, UIFontWeight weight) {
  return UIFont(systemFamily(), pointSize, weight);
}

UIFont UIFont::boldSystemFontOfSize(double pointSize) { return UIFont(systemFamily(), pointSize, UIFontWeight::Bold); }

UIFont UIFont::fontWithName(const QString& fontName, double pointSize) {
  // The phone's bold face names end in "-Bold" / "-Medium"; keep the weight they ask for.
  UIFontWeight weight = UIFontWeight::Regular;
  if (fontName.endsWith(QLatin1String("-Bold"), Qt::CaseInsensitive)) weight = UIFontWeight::Bold;
  else if (fontName.endsWith(QLatin1String("-Medium"), Qt::CaseInsensitive)) weight = UIFontWeight::Medium;
  else if (fontName.endsWith(QLatin1String("-Light"), Qt::CaseInsensitive)) weight = UIFontWeight::Light;
  return UIFont(fontName, pointSize, weight);
}

bool UIFont::isInstalled(const QString& fontName) { return installedFamily(fontName).has_value(); }

std::optional<UIFont> UIFont::installedFontWithName(const QString& fontName, double pointSize) {
  const auto family = installedFamily(fontName);
  if (!family) return std::nullopt;
  return UIFont(*family, pointSize, fontWithName(fontName, pointSize).weight());
}

QFont UIFont::toQFont(double scale) const { return scale == 1.0 ? font_ : makeQFont(scale); }

QFont UIFont::makeQFont(double scale) const {
  QFont font;
  // Emoji the text faces lack come from the colour face before any other fallback.
  if (family_ == cjkFamily()) font.setFamilies({cjkFamily(), ColourEmoji::family()});
  else font.setFamilies({family_, cjkFamily(), ColourEmoji::family()});
  font.setPixelSize(std::max(1, int(std::lround(pointSize_ * scale))));
  font.setWeight(qtWeight(weight_));
  // Unhinted advances keep the layout the same at every scale.
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

// The height of one laid-out line, which Qt's text layout rounds: sizes computed from it match labels.
double UIFont::lineHeight() const {
  QTextLayout layout(QStringLiteral("X"), font_);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLeadingIncluded(true);
  layout.endLayout();
  return line.height();
}
double UIFont::ascender() const { return metrics().ascent(); }
double UIFont::descender() const { return -metrics().descent(); }

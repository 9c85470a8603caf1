/*
 * Stamps a run onto an attributed string as a custom attribute beside its colour and font, so that
 * a lookup by index gets back the same object. It also turns patterns into the match ranges from
 * which the header's template makes the runs of each kind. Stamping changes attributes and no
 * characters, so the ranges of one search stay right while its matches are stamped one after the
 * other.
 */
#include "TaviMutiTextRun.h"

#include "Foundation/TextMatching.h"
#include "Foundation/WeakSelf.h"
#include "Other/VLFontScale.h"

#include <QHash>

TaviMutiTextRun::TaviMutiTextRun(const QString& text, const std::optional<UIFont>& font,
                                 const std::optional<QColor>& textColor, NSRange range)
    : text_(text), font_(font ? *font : UIFont::systemFontOfSize(VLFontScale::kCallout)), range_(range) {
  // An invalid QColor counts as left out, so the member's default blue stays.
  if (textColor && textColor->isValid()) textColor_ = *textColor;
}

void TaviMutiTextRun::decorateToAttributedString(NSMutableAttributedString& string, NSRange range) {
  if (string.isEmpty()) return;
  NSTextAttributes look;
  look.foregroundColor = textColor_;
  look.font = font_;
  // The stamp and the look in one pass over the string's runs.
  look.custom.emplace(kAttributedName, sharedSelf(this));
  string.addAttributes(look, range.location, range.length);
}

std::shared_ptr<TaviMutiTextRun> TaviMutiTextRun::runAt(const NSAttributedString& string, qint64 index) {
  return string.attribute(kAttributedName, index).object<TaviMutiTextRun>();
}

std::vector<NSRange> TaviMutiTextRun::matchRanges(const QString& icuPattern, const QString& text) {
  // Every text of a list is searched with the same three patterns: each is compiled once.
  static QHash<QString, std::optional<QRegularExpression>> compiled;
  auto found = compiled.constFind(icuPattern);
  // A pattern that does not compile is stored as an empty optional, so the failure is remembered
  // too and the pattern is not compiled again for the next text.
  if (found == compiled.cend()) found = compiled.insert(icuPattern, TextMatching::regularExpression(icuPattern, true));
  const std::optional<QRegularExpression>& expression = *found;
  std::vector<NSRange> ranges;
  if (!expression || text.isEmpty()) return ranges;
  for (const TextMatch& match : TextMatching::matchesInString(*expression, text))
    ranges.push_back(NSMakeRange(match.range().location, match.range().length));
  return ranges;
}

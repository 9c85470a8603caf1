/*
 * Finds topics with the base class's template, filtered by the check words.
 */
#include "TaviMutiTextRunTopic.h"

TaviMutiTextRunList TaviMutiTextRunTopic::runsWithAttributedString(NSMutableAttributedString& string,
                                                                   const UIFont& font, const QColor& textColor,
                                                                   const QStringList& checkWords) {
  // A match uses up its closing "#", so "#a#b#" yields "#a#" only, even when "#b#" is a check
  // word.
  return runsForPattern<TaviMutiTextRunTopic>(string, QStringLiteral("(#([^#]+)#)"), font, textColor,
                                              [&](const QString& text) { return isCheckWord(text, checkWords); });
}

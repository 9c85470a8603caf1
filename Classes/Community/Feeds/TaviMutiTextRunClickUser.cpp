/*
 * Finds mentions by handing a pattern and a check-word filter to the base class's template, which
 * makes and stamps the runs.
 */
#include "TaviMutiTextRunClickUser.h"

TaviMutiTextRunList TaviMutiTextRunClickUser::runsWithAttributedString(NSMutableAttributedString& string,
                                                                       const UIFont& font, const QColor& textColor,
                                                                       const QStringList& checkWords) {
  // A "-" ends the name: "@li-na" matches as "@li" and is kept only if "@li" itself is a check
  // word.
  return runsForPattern<TaviMutiTextRunClickUser>(string, QStringLiteral(R"((@[\u4e00-\u9fa5_a-zA-Z0-9]+))"), font,
                                                  textColor,
                                                  [&](const QString& text) { return isCheckWord(text, checkWords); });
}

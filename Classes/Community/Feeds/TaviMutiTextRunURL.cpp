/*
 * Finds links with one pattern of two alternatives, with and without scheme, and stamps them all.
 */
#include "TaviMutiTextRunURL.h"

namespace {

const QString kLinkPattern = QStringLiteral(
    R"(((http[s]{0,1}|ftp)://[a-zA-Z0-9\.\-]+\.([a-zA-Z]{2,4})(:\d+)?(/[a-zA-Z0-9\,\.\-~!@#$%^&*+?:_/=<>]*)?))"
    R"(|(www.[a-zA-Z0-9\.\-]+\.([a-zA-Z]{2,4})(:\d+)?(/[a-zA-Z0-9\,\.\-~!@#$%^&*+?:_/=<>]*)?))");

}  // namespace

TaviMutiTextRunList TaviMutiTextRunURL::runsWithAttributedString(NSMutableAttributedString& string,
                                                                 const UIFont& font, const QColor& textColor) {
  return runsForPattern<TaviMutiTextRunURL>(string, kLinkPattern, font, textColor, [](const QString&) { return true; });
}

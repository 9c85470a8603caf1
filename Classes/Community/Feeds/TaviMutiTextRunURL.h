#pragma once
// A link run: "http", "https" or "ftp" with "://", or "www" and any one character, then a host ending in a dot
// and two to four letters, an optional port and path; found in any case. The run's text is the link as written;
// the rich-text view completes a link without scheme when it is tapped.

#include "TaviMutiTextRun.h"

class TaviMutiTextRunURL : public TaviMutiTextRun {
public:
  using TaviMutiTextRun::TaviMutiTextRun;

  // Every link of the string, stamped as it is found, in text order.
  static TaviMutiTextRunList runsWithAttributedString(NSMutableAttributedString& string, const UIFont& font,
                                                      const QColor& textColor);

  // UIResponder:
  QString className() const override { return QStringLiteral("TaviMutiTextRunURL"); }
};

#pragma once
// A mention run: "@" and a name of CJK ideographs, letters, digits or "_", kept only where the whole mention
// equals one of the check words (exactly, case and all), since only the post's own users can be opened.

#include "TaviMutiTextRun.h"

class TaviMutiTextRunClickUser : public TaviMutiTextRun {
public:
  using TaviMutiTextRun::TaviMutiTextRun;

  // Every kept mention of the string, stamped as it is found, in text order.
  static TaviMutiTextRunList runsWithAttributedString(NSMutableAttributedString& string, const UIFont& font,
                                                      const QColor& textColor, const QStringList& checkWords);

  // UIResponder:
  QString className() const override { return QStringLiteral("TaviMutiTextRunClickUser"); }
};

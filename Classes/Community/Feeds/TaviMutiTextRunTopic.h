#pragma once
// A topic run: "#", one or more characters other than "#", "#"; kept only where the whole "#name#" equals one of
// the check words (exactly), so a topic the post is not tagged with stays plain text.

#include "TaviMutiTextRun.h"

class TaviMutiTextRunTopic : public TaviMutiTextRun {
public:
  using TaviMutiTextRun::TaviMutiTextRun;

  // Every kept topic of the string, stamped as it is found, in text order.
  static TaviMutiTextRunList runsWithAttributedString(NSMutableAttributedString& string, const UIFont& font,
                                                      const QColor& textColor, const QStringList& checkWords);

  // UIResponder:
  QString className() const override { return QStringLiteral("TaviMutiTextRunTopic"); }
};

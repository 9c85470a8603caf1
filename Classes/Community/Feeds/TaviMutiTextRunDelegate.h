#pragma once
// A run that holds a place in the text instead of drawing glyphs: its characters are sized by a run delegate
// from the run's own font (ascender up, descender down, as wide as ascender minus descender) and coloured clear.

#include "TaviMutiTextRun.h"

class TaviMutiTextRunDelegate : public TaviMutiTextRun {
public:
  using TaviMutiTextRun::TaviMutiTextRun;

  double mutiTextRunGetAscent() const { return font().ascender(); }
  // Zero or negative, as the font reports it.
  double mutiTextRunGetDescent() const { return font().descender(); }
  double mutiTextRunGetWidth() const { return mutiTextRunGetAscent() - mutiTextRunGetDescent(); }

  // TaviMutiTextRun:
  void decorateToAttributedString(NSMutableAttributedString& string, NSRange range) override;
  QString className() const override { return QStringLiteral("TaviMutiTextRunDelegate"); }
};

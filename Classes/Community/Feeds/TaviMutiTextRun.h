#pragma once
// One special piece of a community text: a mention (@name), a topic (#name#), a link or an inline emoji. A run
// knows its text, font, colour and UTF-16 range, and stamps itself onto an attributed string under
// "TaviMutiTextRunAttributedName", so that the rich-text view finds it again behind every laid-out glyph run and
// can report it when tapped. Runs must be owned by a shared_ptr before they stamp themselves (the string holds
// them). Callers tell the kinds apart by class. Main thread only.

#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/NSAttributedString.h"
#include "UIKit/NSRange.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIGeometry.h"
#include "UIKit/UIResponder.h"

#include <QColor>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class TaviMutiTextRun;
using TaviMutiTextRunList = std::vector<std::shared_ptr<TaviMutiTextRun>>;

class TaviMutiTextRun : public UIResponder {
public:
  static inline const QString kAttributedName = QStringLiteral("TaviMutiTextRunAttributedName");

  // System font 15, the standard blue, no text, an empty range, drawn by the text frame.
  TaviMutiTextRun() = default;
  // A font or colour left out keeps the default.
  TaviMutiTextRun(const QString& text, const std::optional<UIFont>& font, const std::optional<QColor>& textColor,
                  NSRange range);

  // Marks the range as this run, in its colour and font; an empty string stays as it is.
  virtual void decorateToAttributedString(NSMutableAttributedString& string, NSRange range);
  // Runs that draw themselves paint into `rect` (a painter flipped to y upward, as the text frame draws).
  virtual void drawRunWithRect(QPainter& flippedPainter, const CGRect& rect) {}

  QString text() const { return text_; }
  void setText(const QString& text) { text_ = text; }
  UIFont font() const { return font_; }
  void setFont(const UIFont& font) { font_ = font; }
  QColor textColor() const { return textColor_; }
  void setTextColor(const QColor& color) { textColor_ = color; }
  NSRange range() const { return range_; }
  void setRange(NSRange range) { range_ = range; }
  bool isDrawSelf() const { return drawSelf_; }
  void setDrawSelf(bool drawSelf) { drawSelf_ = drawSelf; }

  // The run stamped at `index` of a string, null where there is none.
  static std::shared_ptr<TaviMutiTextRun> runAt(const NSAttributedString& string, qint64 index);

protected:
  // The matches of an ICU pattern compiled case-insensitive; none when it does not compile.
  static std::vector<NSRange> matchRanges(const QString& icuPattern, const QString& text);
  // Makes, stamps and collects a run of class Run for every match that `keep` accepts.
  template <class Run, class Keep>
  static TaviMutiTextRunList runsForPattern(NSMutableAttributedString& string, const QString& icuPattern,
                                            const UIFont& font, const QColor& color, Keep keep) {
    TaviMutiTextRunList runs;
    for (const NSRange& match : matchRanges(icuPattern, string.string())) {
      const QString text = string.string().mid(match.location, match.length);
      if (!keep(text)) continue;
      auto run = std::make_shared<Run>(text, font, color, match);
      run->decorateToAttributedString(string, match);
      runs.push_back(std::move(run));
    }
    return runs;
  }
  // Whether `text` equals one of the check words, case and all.
  static bool isCheckWord(const QString& text, const QStringList& checkWords) { return checkWords.contains(text); }

private:
  QString text_;
  UIFont font_ = UIFont::systemFontOfSize(VLFontScale::kCallout);
  QColor textColor_ = VLPalette::Community::kRun;
  NSRange range_;
  bool drawSelf_ = false;
};

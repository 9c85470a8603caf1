#pragma once
// One line of a text frame: its string range (UTF-16 units of the whole string), typographic metrics (descent
// positive downward; a placeholder's larger ascent or descent raises the line's), its glyph runs in string order
// and the horizontal offset of any string index from the line's origin. A line keeps the layout it was made
// from alive, so it may outlive its frame.

#include "CTRun.h"
#include "NSRange.h"

#include <QTextLayout>
#include <memory>
#include <vector>

class CTLine {
public:
  CTLine(std::shared_ptr<const QTextLayout> layout, int lineNumber, CTRun::Metrics metrics,
         std::vector<CTRun> glyphRuns);

  NSRange stringRange() const;
  double ascent() const { return metrics_.ascent; }
  double descent() const { return metrics_.descent; }
  double leading() const { return metrics_.leading; }
  double typographicWidth() const { return metrics_.width; }
  const std::vector<CTRun>& glyphRuns() const { return glyphRuns_; }
  // Indexes outside the line answer the offset of the nearer end.
  double offsetForStringIndex(qint64 index) const;

  QTextLine textLine() const { return layout_->lineAt(lineNumber_); }

private:
  std::shared_ptr<const QTextLayout> layout_;
  int lineNumber_ = 0;
  CTRun::Metrics metrics_;
  std::vector<CTRun> glyphRuns_;
};

#pragma once
// The lines of a framesetter's string that fit a rectangle. Lines are placed from the rectangle's top down, each
// below the last by its ascent, descent and leading plus the paragraph's line spacing; a line is kept while its
// descent stays inside the rectangle, so a rectangle of the largest finite height keeps them all.
//
// Line origins are baselines measured from the rectangle's bottom-left corner, y upward, whatever the
// rectangle's own origin; drawing adds that origin. draw() expects a painter flipped to y upward (translated by
// the height and scaled by -1 in y) and draws the glyphs upright; placeholders of run delegates draw nothing.
// Text is laid out left to right from each line's start; vertical text is not supported.

#include "CTLine.h"
#include "NSRange.h"
#include "UIGeometry.h"

#include <QPainter>
#include <memory>
#include <vector>

class CTFramesetter;

class CTFrame {
public:
  CTFrame(std::shared_ptr<const CTFramesetter> framesetter, const CGRect& rect);

  const CGRect& path() const { return rect_; }
  const std::vector<CTLine>& lines() const { return lines_; }
  const std::vector<CGPoint>& lineOrigins() const { return origins_; }
  // The part of the string the kept lines hold.
  NSRange visibleStringRange() const;
  void draw(QPainter& flippedPainter) const;

private:
  CTLine makeLine(const QTextLine& line) const;
  // Typographic metrics of a line: Qt's for its text, raised by the placeholders in it.
  CTRun::Metrics lineMetrics(const QTextLine& line) const;
  std::vector<CTRun> glyphRuns(const QTextLine& line) const;
  double lineSpacingAfter(const QTextLine& line) const;
  void drawLine(QPainter& painter, const CTLine& line) const;

  std::shared_ptr<const CTFramesetter> framesetter_;
  CGRect rect_;
  std::shared_ptr<QTextLayout> layout_;
  std::vector<CTLine> lines_;
  std::vector<CGPoint> origins_;
};

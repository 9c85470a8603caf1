/*
 * Answers questions about one laid-out line by rereading its QTextLine from the shared layout,
 * trying the stored glyph runs first for offsets.
 */
#include "CTLine.h"

#include <algorithm>

CTLine::CTLine(std::shared_ptr<const QTextLayout> layout, int lineNumber, CTRun::Metrics metrics,
               std::vector<CTRun> glyphRuns)
    : layout_(std::move(layout)), lineNumber_(lineNumber), metrics_(metrics), glyphRuns_(std::move(glyphRuns)) {}

NSRange CTLine::stringRange() const {
  const QTextLine line = textLine();
  return NSMakeRange(line.textStart(), line.textLength());
}

// The binary search needs the runs sorted by location.
double CTLine::offsetForStringIndex(qint64 index) const {
  // Run starts are known already; asking Qt walks the line's items again.
  const auto run = std::lower_bound(glyphRuns_.begin(), glyphRuns_.end(), index,
                                    [](const CTRun& r, qint64 at) { return r.stringRange().location < at; });
  if (run != glyphRuns_.end() && run->stringRange().location == index) return run->lineOffset();
  const QTextLine line = textLine();
  // For a line covering 10 to 15, index 40 becomes 15; clamping precedes the narrowing to int.
  const qint64 clamped = std::clamp<qint64>(index, line.textStart(), line.textStart() + line.textLength());
  return line.cursorToX(int(clamped)) - line.x();
}

#include "CTLine.h"

#include <algorithm>

CTLine::CTLine(std::shared_ptr<const QTextLayout> layout, int lineNumber, CTRun::Metrics metrics,
               std::vector<CTRun> glyphRuns)
    : layout_(std::move(layout)), lineNumber_(lineNumber), metrics_(metrics), glyphRuns_(std::move(glyphRuns)) {}

NSRange CTLine::stringRange() const {
  const QTextLine line = textLine();
  return NSMakeRange(line.textStart(), line.textLength());
}

double CTLine::offsetForStringIndex(qint64 index) const {
  const QTextLine line = textLine();
  const qint64 clamped = std::clamp<qint64>(index, line.textStart(), line.textStart() + line.textLength());
  return line.cursorToX(int(clamped)) - line.x();
}

/*
 * Breaks a framesetter's text into lines, keeps those that fit the rectangle's height and draws
 * them. The constructor does all the layout: for each line it builds the glyph runs and metrics,
 * then stores the line and its baseline origin at the same index of two parallel vectors. Drawing
 * only reads these, moving the painter to each origin and painting run by run. Layout runs y
 * downward from the top, while the stored origins run y upward from the bottom.
 */
#include "CTFrame.h"

#include "CTFramesetter.h"

#include <QGlyphRun>

#include <algorithm>
#include <cmath>
#include <limits>

// The layout is built from framesetter_, not from the moved-from parameter, so framesetter_ has to
// stay declared before layout_ in the class.
CTFrame::CTFrame(std::shared_ptr<const CTFramesetter> framesetter, const CGRect& rect)
    : framesetter_(std::move(framesetter)),
      rect_(rect),
      layout_(std::make_shared<QTextLayout>(framesetter_->layoutText(), framesetter_->defaultFont())) {
  // Keeps the shaped glyphs after the layout ends: offsets asked later would shape the text again.
  layout_->setCacheEnabled(true);
  layout_->setTextOption(framesetter_->textOption());
  layout_->setFormats(framesetter_->formats());
  // An empty string has no lines (Qt would make one empty line).
  if (framesetter_->layoutText().isEmpty()) return;
  const double width = std::max(0.0, rect.width());
  double top = 0;
  layout_->beginLayout();
  for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
    // Leading is added to the top by hand below, so Qt must not count it in the line's height as
    // well.
    line.setLeadingIncluded(false);
    line.setLineWidth(width);
    // Leading and spacing are added only once a further line follows, so the last kept line does
    // not need room for them.
    if (!lines_.empty()) top += lines_.back().leading() + lineSpacingAfter(layout_->lineAt(line.lineNumber() - 1));
    CTLine made = makeLine(line);
    // The line that does not fit stays in the Qt layout but never enters lines_, which is what the
    // rest of the class goes by.
    if (top + made.ascent() + made.descent() > rect.height()) break;
    line.setPosition(QPointF(0, top));
    // In a rectangle 100 high, a first line of ascent 12 and descent 4 has its baseline at 88.
    // With no leading and a line spacing of 2 the next line's top is 18, and its baseline, for the
    // same ascent, is at 70.
    origins_.emplace_back(0, rect.height() - top - made.ascent());
    top += made.ascent() + made.descent();
    lines_.push_back(std::move(made));
  }
  layout_->endLayout();
}

NSRange CTFrame::visibleStringRange() const {
  if (lines_.empty()) return {};
  return NSMakeRange(0, lines_.back().stringRange().end());
}

double CTFrame::lineSpacingAfter(const QTextLine& line) const {
  const auto& runs = framesetter_->attributedString().runs();
  if (runs.empty()) return 0;
  const auto& paragraph = runs[framesetter_->attributeRunAt(line.textStart())].attributes.paragraphStyle;
  if (!paragraph) return 0;
  const qint64 last = line.textStart() + line.textLength() - 1;
  // The framesetter turned line feeds into line separators, so a line ending in one ends its
  // paragraph, while a wrapped line does not.
  const bool endsParagraph = last >= 0 && framesetter_->layoutText().at(last) == QChar::LineSeparator;
  return paragraph->lineSpacing + (endsParagraph ? paragraph->paragraphSpacing : 0);
}

CTLine CTFrame::makeLine(const QTextLine& line) const {
  std::vector<CTRun> runs = glyphRuns(line);
  CTRun::Metrics metrics = lineMetrics(line);
  // Trailing spaces count, as they do in the phone's typographic width.
  for (const CTRun& run : runs) metrics.width += run.typographicWidth();
  return CTLine(layout_, line.lineNumber(), metrics, std::move(runs));
}

CTRun::Metrics CTFrame::lineMetrics(const QTextLine& line) const {
  const auto& runs = framesetter_->attributedString().runs();
  const qint64 end = line.textStart() + line.textLength();
  // A line without characters counts as text, so it keeps Qt's metrics instead of the infinities
  // below.
  bool hasText = line.textLength() == 0;
  double placeholderAscent = -std::numeric_limits<double>::infinity();
  double placeholderDescent = -std::numeric_limits<double>::infinity();
  for (std::size_t i = framesetter_->attributeRunAt(line.textStart()); i < runs.size() && runs[i].location < end;
       ++i) {
    if (!runs[i].attributes.runDelegate) {
      hasText = true;
      continue;
    }
    placeholderAscent = std::max(placeholderAscent, framesetter_->attributeRunMetrics(i).ascent);
    placeholderDescent = std::max(placeholderDescent, framesetter_->attributeRunMetrics(i).descent);
  }
  CTRun::Metrics metrics{0, line.ascent(), line.descent(), line.leading()};
  if (!hasText) metrics = {0, placeholderAscent, placeholderDescent, 0};
  // Text of ascent 10 and descent 3 beside a placeholder of 20 and 2 gives 20 and 3; without
  // placeholders the negative infinity changes nothing.
  metrics.ascent = std::max(metrics.ascent, placeholderAscent);
  metrics.descent = std::max(metrics.descent, placeholderDescent);
  return metrics;
}

std::vector<CTRun> CTFrame::glyphRuns(const QTextLine& line) const {
  const auto& runs = framesetter_->attributedString().runs();
  const qint64 start = line.textStart();
  const qint64 end = start + line.textLength();
  std::vector<CTRun> glyphRuns;
  double x = line.cursorToX(int(start));
  for (std::size_t i = framesetter_->attributeRunAt(start); i < runs.size() && runs[i].location < end; ++i) {
    // An attribute run can span several lines, so only its part on this line is taken: a run over
    // 5 to 15 on a line over 10 to 20 gives 10 to 15.
    const qint64 from = std::max(start, runs[i].location);
    const qint64 to = std::min(end, runs[i].location + runs[i].length);
    if (to <= from) continue;
    CTRun::Metrics metrics = framesetter_->attributeRunMetrics(i);
    const double next = line.cursorToX(int(to));
    // The cursor can move left, as in right-to-left text, and the width must stay positive.
    metrics.width = std::abs(next - x);
    // Aliasing the framesetter: the run keeps the string alive without a copy of its attributes.
    glyphRuns.emplace_back(NSMakeRange(from, to - from),
                           std::shared_ptr<const NSTextAttributes>(framesetter_, &runs[i].attributes), metrics,
                           x - line.x());
    x = next;
  }
  return glyphRuns;
}

void CTFrame::draw(QPainter& flippedPainter) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    flippedPainter.save();
    flippedPainter.translate(rect_.x() + origins_[i].x(), rect_.y() + origins_[i].y());
    // Back to y downward around the baseline, so that glyphs stand upright.
    flippedPainter.scale(1, -1);
    drawLine(flippedPainter, lines_[i]);
    flippedPainter.restore();
  }
}

// Runs draw one by one in their colours (the layout left colours out); placeholders draw nothing.
void CTFrame::drawLine(QPainter& painter, const CTLine& line) const {
  const QTextLine textLine = line.textLine();
  // Undoes the line's place in the layout, as the painter already stands at the baseline. It takes
  // Qt's own ascent, not the one raised by placeholders, because the glyph positions come from Qt.
  const QPointF baselineAtZero(-textLine.x(), -textLine.y() - textLine.ascent());
  for (const CTRun& run : line.glyphRuns()) {
    const NSTextAttributes& attributes = run.attributes();
    if (attributes.runDelegate) continue;
    if (attributes.backgroundColor) {
      painter.fillRect(QRectF(run.lineOffset(), -run.ascent(), run.typographicWidth(), run.ascent() + run.descent()),
                       *attributes.backgroundColor);
    }
    const QColor color = attributes.foregroundColor.value_or(QColor(Qt::black));
    // Checked after the background, which shows even behind fully transparent text.
    if (color.alpha() == 0) continue;
    painter.setPen(color);
    const NSRange range = run.stringRange();
    for (const QGlyphRun& glyphs : textLine.glyphRuns(int(range.location), int(range.length)))
      painter.drawGlyphRun(baselineAtZero, glyphs);
  }
}

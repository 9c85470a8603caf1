#include "CTFrame.h"

#include "CTFramesetter.h"

#include <algorithm>
#include <cmath>
#include <limits>

CTFrame::CTFrame(std::shared_ptr<const CTFramesetter> framesetter, const CGRect& rect)
    : framesetter_(std::move(framesetter)),
      rect_(rect),
      layout_(std::make_shared<QTextLayout>(framesetter_->layoutText(), framesetter_->defaultFont())) {
  layout_->setTextOption(framesetter_->textOption());
  layout_->setFormats(framesetter_->formats());
  const double width = std::max(0.0, rect.width());
  double top = 0;
  layout_->beginLayout();
  for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
    line.setLeadingIncluded(false);
    line.setLineWidth(width);
    if (!lines_.empty()) top += lines_.back().leading() + lineSpacingAfter(layout_->lineAt(line.lineNumber() - 1));
    CTLine made = makeLine(line);
    if (top + made.ascent() + made.descent() > rect.height()) break;
    line.setPosition(QPointF(0, top));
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
  const auto& paragraph = runs[framesetter_->attributeRunAt(line.textStart())].attributes.paragraphStyle;
  if (!paragraph) return 0;
  const qint64 last = line.textStart() + line.textLength() - 1;
  const bool endsParagraph = last >= 0 && framesetter_->layoutText().at(last) == QChar::LineSeparator;
  return paragraph->lineSpacing + (endsParagraph ? paragraph->paragraphSpacing : 0);
}

CTLine CTFrame::makeLine(const QTextLine& line) const {
  return CTLine(layout_, line.lineNumber(), lineMetrics(line), glyphRuns(line));
}

CTRun::Metrics CTFrame::lineMetrics(const QTextLine& line) const {
  const auto& runs = framesetter_->attributedString().runs();
  const qint64 end = line.textStart() + line.textLength();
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
  // Trailing spaces count, as they do in the phone's typographic width.
  const double width = std::abs(line.cursorToX(int(end)) - line.cursorToX(line.textStart()));
  CTRun::Metrics metrics{width, line.ascent(), line.descent(), line.leading()};
  if (!hasText) metrics = {metrics.width, placeholderAscent, placeholderDescent, 0};
  metrics.ascent = std::max(metrics.ascent, placeholderAscent);
  metrics.descent = std::max(metrics.descent, placeholderDescent);
  return metrics;
}

std::vector<CTRun> CTFrame::glyphRuns(const QTextLine& line) const {
  const auto& runs = framesetter_->attributedString().runs();
  const qint64 start = line.textStart();
  const qint64 end = start + line.textLength();
  std::vector<CTRun> glyphRuns;
  for (std::size_t i = framesetter_->attributeRunAt(start); i < runs.size() && runs[i].location < end; ++i) {
    const qint64 from = std::max(start, runs[i].location);
    const qint64 to = std::min(end, runs[i].location + runs[i].length);
    if (to <= from) continue;
    CTRun::Metrics metrics = framesetter_->attributeRunMetrics(i);
    metrics.width = std::abs(line.cursorToX(int(to)) - line.cursorToX(int(from)));
    glyphRuns.emplace_back(NSMakeRange(from, to - from), runs[i].attributes, metrics);
  }
  return glyphRuns;
}

void CTFrame::draw(QPainter& flippedPainter) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const QTextLine line = lines_[i].textLine();
    flippedPainter.save();
    flippedPainter.translate(rect_.x() + origins_[i].x(), rect_.y() + origins_[i].y());
    // Back to y downward around the baseline, so that glyphs stand upright.
    flippedPainter.scale(1, -1);
    line.draw(&flippedPainter, QPointF(-line.x(), -line.y() - line.ascent()));
    flippedPainter.restore();
  }
}

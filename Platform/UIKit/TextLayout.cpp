/*
 * Breaks attributed text into lines with QTextLayout once, in the constructor, and answers size,
 * drawing and caret calls from the result. The constructor settles the style, font and formats
 * first, then places lines from the top down until the text or the line limit ends. When text is
 * left over or too wide and the mode truncates, a second layout holding the elided text replaces
 * the last line. Entries of lines_ point into one of these two layouts, both owned by the object,
 * so drawing follows the entry while the caret reads the main layout, whose offsets match the
 * text.
 */
#include "TextLayout.h"

#include "ColourEmoji.h"

#include <QFontMetricsF>
#include <QTextOption>
#include <atomic>
#include <cmath>

namespace {

constexpr double kUnbounded = 1e7;

// Atomic, so that layouts made on several threads are all counted.
std::atomic<qint64> layoutsMade{0};

bool truncates(NSLineBreakMode mode) {
  return mode == NSLineBreakMode::ByTruncatingHead || mode == NSLineBreakMode::ByTruncatingMiddle ||
         mode == NSLineBreakMode::ByTruncatingTail;
}

// Whether two attribute sets draw alike: those that charFormat reads are equal.
bool drawAlike(const NSTextAttributes& a, const NSTextAttributes& b) {
  // A field that charFormat starts to read must be compared here too, or a run would take the
  // format of an earlier run that differs in it.
  return a.font == b.font && a.foregroundColor == b.foregroundColor && a.backgroundColor == b.backgroundColor &&
         a.kern == b.kern && a.underline == b.underline && a.strikethrough == b.strikethrough;
}

// The font every run draws in, if they share one.
std::optional<UIFont> sharedFont(const NSAttributedString& text, const UIFont& fallback) {
  const auto& runs = text.runs();
  if (runs.empty()) return std::nullopt;
  // A run without a font counts as having the fallback, so it shares with runs that name that same
  // font. Text without runs has no shared font.
  const UIFont first = runs.front().attributes.font.value_or(fallback);
  for (const auto& run : runs) {
    if (run.attributes.font.value_or(fallback) != first) return std::nullopt;
  }
  return first;
}

}  // namespace

qint64 TextLayout::madeCount() { return layoutsMade; }

QTextCharFormat TextLayout::charFormat(const NSTextAttributes& attributes, const TextStyle& style) {
  QTextCharFormat format = lookFormat(attributes, style);
  format.setFont(attributes.font.value_or(style.font).toQFont());
  return format;
}

QTextCharFormat TextLayout::lookFormat(const NSTextAttributes& attributes, const TextStyle& style) {
  QTextCharFormat format;
  format.setForeground(attributes.foregroundColor.value_or(style.color));
  if (attributes.backgroundColor) format.setBackground(*attributes.backgroundColor);
  if (attributes.kern) format.setFontLetterSpacing(*attributes.kern);
  // The kern is a distance added after each character; without this type Qt would read the number
  // as a percentage.
  if (attributes.kern) format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
  if (attributes.underline) format.setFontUnderline(true);
  if (attributes.strikethrough) format.setFontStrikeOut(true);
  return format;
}

// Runs that draw alike share one format: making one copies the font into a dozen properties, and Qt hashes
// each format it is given. In a text of one font the formats leave the font to the layout's, since Qt resolves
// a format's font again for every item it shapes.
QList<QTextLayout::FormatRange> TextLayout::formatsFor(const NSAttributedString& text, const TextStyle& style,
                                                       qint64 from, qint64 to, bool inLayoutFont) {
  QList<QTextLayout::FormatRange> formats;
  // The pointers lead to the runs' own attributes and are followed only while the loop over those
  // runs lasts.
  std::vector<std::pair<const NSTextAttributes*, QTextCharFormat>> made;
  for (const auto& run : text.runs()) {
    // Clips the run to the range and counts from its start: with from 10 and to 20, a run at 5 of
    // length 8 becomes 10 to 13, stored as start 0, length 3.
    const qint64 start = std::max(run.location, from);
    const qint64 end = std::min(run.location + run.length, to);
    if (end <= start) continue;
    auto known = std::find_if(made.begin(), made.end(),
                              [&run](const auto& look) { return drawAlike(*look.first, run.attributes); });
    if (known == made.end()) {
      made.emplace_back(&run.attributes, inLayoutFont ? lookFormat(run.attributes, style)
                                                      : charFormat(run.attributes, style));
      known = std::prev(made.end());
    }
    formats.append({int(start - from), int(end - start), known->second});
  }
  return formats;
}

TextLayout::TextLayout(const NSAttributedString& text, const TextStyle& givenStyle, double width)
    : width_(width > 0 ? width : 0) {
  ++layoutsMade;
  TextStyle style = givenStyle;
  double paragraphSpacing = 0;
  if (auto paragraph = text.paragraphStyle()) {
    // The text's paragraph style wins over the given style. Its line spacing counts even when 0,
    // but a Natural alignment leaves the given one in place.
    style.lineSpacing = paragraph->lineSpacing;
    paragraphSpacing = paragraph->paragraphSpacing;
    if (paragraph->alignment != NSTextAlignment::Natural) style.alignment = paragraph->alignment;
  }
  alignment_ = style.alignment;

  QString laidOut = text.string();
  // QTextLayout breaks a line at this separator, not at a newline. One character replaces one, so
  // offsets in the layout stay offsets in the text.
  laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
  const std::optional<UIFont> oneFont = sharedFont(text, style.font);
  if (oneFont) style.font = *oneFont;
  layout_ = std::make_unique<QTextLayout>(laidOut, style.font.toQFont());
  // Keeps the shaped text after endLayout, which Qt would otherwise mostly throw away and work out
  // again for later draws.
  layout_->setCacheEnabled(true);
  QTextOption option;
  // One line is left unwrapped, so overlong text shows up below as too wide. Hard breaks still end
  // a line.
  const bool singleLine = style.numberOfLines == 1 || width_ <= 0;
  option.setWrapMode(singleLine ? QTextOption::NoWrap
                     : style.lineBreakMode == NSLineBreakMode::ByCharWrapping
                         ? QTextOption::WrapAnywhere
                         : QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout_->setTextOption(option);
  layout_->setFormats(formatsFor(text, style, 0, text.length(), oneFont.has_value()) + ColourEmoji::formats(laidOut));

  const double lineWidth = width_ > 0 ? width_ : kUnbounded;
  double y = 0;
  double widest = 0;
  layout_->beginLayout();
  for (;;) {
    // Tested before a line is created, so a limit of 2 stops with two lines and the rest of the
    // text counts as left out.
    if (style.numberOfLines > 0 && qint64(lines_.size()) == style.numberOfLines) break;
    QTextLine line = layout_->createLine();
    if (!line.isValid()) break;
    line.setLeadingIncluded(true);
    line.setLineWidth(lineWidth);
    if (!lines_.empty()) {
      y += style.lineSpacing;
      const int previousEnd = line.textStart() - 1;
      if (previousEnd >= 0 && laidOut.at(previousEnd) == QChar::LineSeparator) y += paragraphSpacing;
    }
    line.setPosition(QPointF(0, y));
    y += line.height();
    widest = std::max(widest, line.naturalTextWidth());
    lines_.push_back({layout_.get(), line.lineNumber(), CGPoint(0, line.y())});
  }
  layout_->endLayout();

  if (!lines_.empty()) {
    const QTextLine last = layout_->lineAt(lines_.back().index);
    const bool moreText = last.textStart() + last.textLength() < laidOut.size();
    // The 0.01 absorbs rounding, so a line that just fits isn't taken for cut. Truncation is
    // recorded in any mode, but only the truncating modes change the line.
    const bool tooWide = width_ > 0 && last.naturalTextWidth() > width_ + 0.01;
    truncated_ = moreText || tooWide;
    if (truncated_ && truncates(style.lineBreakMode)) truncateLastLine(text, style, laidOut);
  }
  for (const auto& line : lines_) {
    const QTextLine l = line.layout->lineAt(line.index);
    widest = std::max(widest, std::min(l.naturalTextWidth(), width_ > 0 ? width_ : kUnbounded));
  }
  if (width_ > 0) widest = std::min(widest, width_);
  size_ = CGSize(widest, y);
}

void TextLayout::truncateLastLine(const NSAttributedString& text, const TextStyle& style, const QString& laidOut) {
  // Needs at least one line and a finished main layout. The elision starts from all the text left,
  // not just this line's share, so that words wrapped off it can fill the width.
  const QTextLine last = layout_->lineAt(lines_.back().index);
  const qint64 start = last.textStart();
  QString rest = laidOut.mid(start);
  // Hard breaks become spaces, so the joined text stays on one line.
  rest.replace(QChar::LineSeparator, QLatin1Char(' '));
  const UIFont font = text.attributesAtIndex(start).font.value_or(style.font);
  const QFontMetricsF metrics(font.toQFont());
  const Qt::TextElideMode mode = style.lineBreakMode == NSLineBreakMode::ByTruncatingHead     ? Qt::ElideLeft
                                 : style.lineBreakMode == NSLineBreakMode::ByTruncatingMiddle ? Qt::ElideMiddle
                                                                                              : Qt::ElideRight;
  const double available = width_ > 0 ? width_ : kUnbounded;
  QString elided = metrics.elidedText(rest, mode, available);
  if (elided == rest) {
    // The rest fits once joined (it was cut by a line limit after a hard break): mark the cut all the same.
    const int cut = int(laidOut.indexOf(QChar::LineSeparator, start) - start);
    // For "One\nTwo" limited to one line, cut is 3 and the result "One…". Without a separator the
    // count is negative and left() keeps everything.
    elided = metrics.elidedText(rest.left(cut) + QChar(0x2026), Qt::ElideRight, available);
    if (!elided.endsWith(QChar(0x2026))) elided = rest.left(cut) + QChar(0x2026);
  }
  lastLine_ = std::make_unique<QTextLayout>(elided, style.font.toQFont());
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  lastLine_->setTextOption(option);
  // Up to the mark, tail-elided text matches the original character by character, so its runs keep
  // their formats. With start 10 and "Hell…", offsets 10 to 13 are formatted and the mark takes
  // the attributes at 13. Head and middle elision shift the characters, so there the whole line
  // takes the format at its start.
  if (mode == Qt::ElideRight) {
    auto formats = formatsFor(text, style, start, start + elided.size() - 1, false);
    formats.append({int(elided.size() - 1), 1, charFormat(text.attributesAtIndex(start + elided.size() - 2), style)});
    lastLine_->setFormats(formats + ColourEmoji::formats(elided));
  } else {
    lastLine_->setFormats(
        QList<QTextLayout::FormatRange>{{0, int(elided.size()), charFormat(text.attributesAtIndex(start), style)}} +
        ColourEmoji::formats(elided));
  }
  lastLine_->beginLayout();
  QTextLine line = lastLine_->createLine();
  line.setLeadingIncluded(true);
  line.setLineWidth(available);
  line.setPosition(QPointF(0, last.y()));
  lastLine_->endLayout();
  lines_.back() = {lastLine_.get(), 0, CGPoint(0, last.y())};
}

double TextLayout::lineOffset(const QTextLine& line) const {
  const double box = width_ > 0 ? width_ : size_.width();
  const double slack = box - line.naturalTextWidth();
  if (alignment_ == NSTextAlignment::Center) return slack / 2;
  if (alignment_ == NSTextAlignment::Right) return slack;
  return 0;
}

void TextLayout::draw(QPainter& painter, const CGPoint& topLeft) const {
  for (const auto& line : lines_) {
    const QTextLine l = line.layout->lineAt(line.index);
    // QTextLine::draw offsets by the line's own position.
    l.draw(&painter, QPointF(topLeft.x() + lineOffset(l), topLeft.y()));
  }
}

CGRect TextLayout::caretRect(qint64 position) const {
  if (lines_.empty()) return {};
  QTextLine line = layout_->lineForTextPosition(int(position));
  // A position on none of the lines, such as one past the line limit, falls back to the last line.
  if (!line.isValid()) line = layout_->lineAt(lines_.back().index);
  return CGRect(lineOffset(line) + line.cursorToX(int(position)), line.y(), 2, line.height());
}

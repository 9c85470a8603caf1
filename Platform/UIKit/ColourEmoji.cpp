#include "ColourEmoji.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextOption>
#include <unicode/uchar.h>

namespace {

constexpr char16_t kEmojiVariation = 0xFE0F;
constexpr char16_t kTextVariation = 0xFE0E;
constexpr char16_t kKeycap = 0x20E3;
constexpr char16_t kFirstEmojiPresentation = 0x231A;  // ⌚

char32_t firstCodePoint(QStringView text) {
  if (text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate())
    return QChar::surrogateToUcs4(text[0], text[1]);
  return text[0].unicode();
}

// Whether the text may hold an emoji: a character shown as one by default, or an emoji variation or keycap mark.
// Most text has none of these and is not segmented; CJK and Hangul blocks hold no emoji and are skipped unlooked-at.
bool mayHoldEmoji(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    if (unit == kKeycap || unit == kEmojiVariation) return true;
    if (unit < kFirstEmojiPresentation || (unit >= 0x3000 && unit < 0xD800)) continue;
    const char32_t point = firstCodePoint(QStringView(text).mid(i));
    if (point > 0xFFFF) ++i;
    if (u_hasBinaryProperty(UChar32(point), UCHAR_EMOJI_PRESENTATION)) return true;
  }
  return false;
}

// A grapheme cluster shown as an emoji: one by default, or one asked for by the emoji variation or a keycap.
bool isEmoji(QStringView cluster) {
  if (cluster.contains(QChar(kTextVariation))) return false;
  const UChar32 first = UChar32(firstCodePoint(cluster));
  if (u_hasBinaryProperty(first, UCHAR_EMOJI_PRESENTATION)) return true;
  return u_hasBinaryProperty(first, UCHAR_EMOJI) &&
         (cluster.contains(QChar(kEmojiVariation)) || cluster.contains(QChar(kKeycap)));
}

// The colour face alone: merged with other faces, the variation selectors and joiners of a sequence would be
// taken from them and the sequence would not form.
QTextCharFormat emojiFormat() {
  QTextCharFormat format;
  format.setFontFamilies(QStringList{ColourEmoji::family()});
  format.setFontStyleStrategy(QFont::NoFontMerging);
  return format;
}

// One line, or lines as wide as `width` when wrapping, from the top; returns their height.
double layOut(QTextLayout& layout, double width, double leading) {
  double height = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    if (line.lineNumber() > 0) height += leading;
    line.setLineWidth(width);
    line.setPosition(QPointF(0, height));
    height += line.height();
  }
  layout.endLayout();
  return height;
}

}  // namespace

QList<ColourEmoji::Run> ColourEmoji::runs(const QString& text) {
  QList<Run> found;
  if (!mayHoldEmoji(text)) return found;
  QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
  qsizetype start = 0;
  for (qsizetype end = clusters.toNextBoundary(); end != -1; start = end, end = clusters.toNextBoundary()) {
    if (end <= start || !isEmoji(QStringView(text).mid(start, end - start))) continue;
    if (!found.isEmpty() && found.last().start + found.last().length == start) found.last().length += end - start;
    else found.append({start, end - start});
  }
  return found;
}

QList<QTextLayout::FormatRange> ColourEmoji::formats(const QString& text, int offset) {
  static const QTextCharFormat format = emojiFormat();
  // Without the colour face, emoji keep the outlines the text faces have rather than becoming empty boxes.
  static const bool installed = QFontDatabase::hasFamily(family());
  QList<QTextLayout::FormatRange> ranges;
  if (!installed) return ranges;
  for (const Run& run : runs(text)) ranges.append({int(run.start) + offset, int(run.length), format});
  return ranges;
}

void ColourEmoji::drawText(QPainter& painter, const CGRect& rect, int flags, const QString& text) {
  auto emoji = formats(text);
  if (emoji.isEmpty()) {
    painter.drawText(rect, flags, text);
    return;
  }
  QString laidOut = text;
  laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(laidOut, painter.font());
  QTextOption option(Qt::Alignment(flags) & Qt::AlignHorizontal_Mask);
  option.setWrapMode((flags & Qt::TextWordWrap) ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.setFormats(emoji);
  const double height = layOut(layout, rect.width(), QFontMetricsF(painter.font()).leading());
  double top = rect.top();
  if (flags & Qt::AlignBottom) top = rect.bottom() - height;
  else if (flags & Qt::AlignVCenter) top = rect.top() + (rect.height() - height) / 2;
  layout.draw(&painter, QPointF(rect.left(), top));
}

double ColourEmoji::horizontalAdvance(const QString& text, const QFont& font) {
  auto emoji = formats(text);
  if (emoji.isEmpty()) return QFontMetricsF(font).horizontalAdvance(text);
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.setFormats(emoji);
  layOut(layout, 1e7, 0);
  return layout.lineCount() > 0 ? layout.lineAt(0).horizontalAdvance() : 0;
}

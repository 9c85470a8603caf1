#pragma once
// Emoji drawn in colour wherever text is drawn. Qt 6.4 picks a fallback face per character, and the text faces
// or DejaVu Sans have outline glyphs of many emoji (☀, ☝, ❤ ...), so an emoji came out in black, and a sequence
// (a keycap, a skin tone, ❤️‍🔥) fell apart once its variation selector or joiner went to another face. Every
// UIFont lists the colour face after its text faces; and each run of emoji (characters shown as emoji by default,
// or asked for as emoji with U+FE0F, with what joins or modifies them) is set in the colour face alone, so that it
// shapes as one sequence. Text layouts add these runs as formats; plain drawing goes through drawText, which lays
// the text out only when it holds emoji.

#include "UIGeometry.h"

#include <QFont>
#include <QList>
#include <QPainter>
#include <QString>
#include <QTextLayout>

class ColourEmoji {
public:
  ColourEmoji() = delete;

  static QString family() { return QStringLiteral("Noto Color Emoji"); }

  struct Run {
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const Run&) const = default;
  };
  // The runs of emoji in `text`, in UTF-16 units, neighbours joined.
  static QList<Run> runs(const QString& text);
  // Formats that set each run of `text` in the colour face, the size left to the formats under them; `offset`
  // moves them along a layout whose text starts earlier.
  static QList<QTextLayout::FormatRange> formats(const QString& text, int offset = 0);

  // As QPainter::drawText with alignment and word-wrap flags, in the painter's font and pen.
  static void drawText(QPainter& painter, const CGRect& rect, int flags, const QString& text);
  // The width of `text` on one line, as drawn.
  static double horizontalAdvance(const QString& text, const QFont& font);
};

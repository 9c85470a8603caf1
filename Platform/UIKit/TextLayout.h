#pragma once
// Attributed text laid out in a width with Qt's text layout: wrapping (words, CJK between characters), a line
// limit with head, middle or tail truncation, alignment and line spacing. Labels keep one per text and width
// and draw it each frame; TextMeasure uses it to size text.

#include "NSAttributedString.h"
#include "UIGeometry.h"

#include <QPainter>
#include <QTextLayout>
#include <memory>
#include <vector>

struct TextStyle {
  // For the parts of the text that carry no font or colour of their own.
  UIFont font = UIFont::systemFontOfSize(17);
  QColor color = Qt::black;
  NSTextAlignment alignment = NSTextAlignment::Natural;
  NSLineBreakMode lineBreakMode = NSLineBreakMode::ByWordWrapping;
  // 0: as many as the text needs.
  qint64 numberOfLines = 0;
  double lineSpacing = 0;
};

class TextLayout {
public:
  // A width of 0 or less lays the text out on unbounded lines.
  TextLayout(const NSAttributedString& text, const TextStyle& style, double width);
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  // The space the lines use: the widest line and the height of all lines with their spacing.
  CGSize size() const { return size_; }
  qint64 lineCount() const { return qint64(lines_.size()); }
  // Text was left out (line limit reached or a line too long).
  bool isTruncated() const { return truncated_; }
  double width() const { return width_; }

  // Lines aligned within the layout width (the used width when unbounded), the first line's top at `topLeft`.
  void draw(QPainter& painter, const CGPoint& topLeft) const;
  // The caret before the UTF-16 offset `position`, as drawn at (0, 0); empty when there are no lines.
  CGRect caretRect(qint64 position) const;

  // Layouts made so far in this process, so that tests can see a layout kept rather than made again.
  static qint64 madeCount();

  // How attributed text draws: its attributes over the style's font and colour.
  static QTextCharFormat charFormat(const NSTextAttributes& attributes, const TextStyle& style);

private:
  struct Line {
    QTextLayout* layout;
    int index;
    CGPoint position;
  };
  // The formats of the runs within [from, to); `inLayoutFont` leaves the font out, for a layout made in the one
  // font of the whole text.
  static QList<QTextLayout::FormatRange> formatsFor(const NSAttributedString& text, const TextStyle& style, qint64 from,
                                                    qint64 to, bool inLayoutFont);
  // charFormat without the font.
  static QTextCharFormat lookFormat(const NSTextAttributes& attributes, const TextStyle& style);
  // Where a line starts within the layout width, by the alignment.
  double lineOffset(const QTextLine& line) const;
  void truncateLastLine(const NSAttributedString& text, const TextStyle& style, const QString& laidOut);

  double width_ = 0;
  NSTextAlignment alignment_ = NSTextAlignment::Natural;
  std::unique_ptr<QTextLayout> layout_;
  std::unique_ptr<QTextLayout> lastLine_;
  std::vector<Line> lines_;
  CGSize size_;
  bool truncated_ = false;
};

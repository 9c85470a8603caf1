#pragma once
// Makes text frames from an attributed string. The string is prepared once for Qt's text layout (fonts,
// colours, placeholders of run delegates, line breaking by the paragraph style) and every frame made here lays
// it out again for its own rectangle. Frames keep the framesetter, and so the string with its attribute values
// and run delegates, alive. Attributes absent from the string draw in the system font of 12 points, black.

#include "CTRun.h"
#include "NSAttributedString.h"
#include "UIGeometry.h"

#include <QFont>
#include <QList>
#include <QTextLayout>
#include <QTextOption>
#include <memory>
#include <vector>

class CTFrame;

class CTFramesetter : public std::enable_shared_from_this<CTFramesetter> {
  struct Key {};

public:
  static std::shared_ptr<const CTFramesetter> create(const NSAttributedString& string);
  CTFramesetter(Key, const NSAttributedString& string);

  const NSAttributedString& attributedString() const { return string_; }
  // The lines of the whole string that fit the rectangle, placed from its top.
  std::shared_ptr<const CTFrame> createFrame(const CGRect& rect) const;

  // What frames lay out: the string with placeholders in place of delegate runs, its formats and options.
  const QString& layoutText() const { return layoutText_; }
  const QList<QTextLayout::FormatRange>& formats() const { return formats_; }
  const QTextOption& textOption() const { return textOption_; }
  const QFont& defaultFont() const { return defaultFont_; }
  // Index into attributedString().runs() of the run holding `index` (the last run past the end).
  std::size_t attributeRunAt(qint64 index) const;
  // Ascent, descent and leading of an attribute run (width unset).
  const CTRun::Metrics& attributeRunMetrics(std::size_t run) const { return runMetrics_[run]; }

private:
  void prepare();
  QTextLayout::FormatRange placeholderFormat(const NSRangeAttributes& run) const;
  void appendFormat(int start, int length, const QTextCharFormat& format);

  NSAttributedString string_;
  QString layoutText_;
  QList<QTextLayout::FormatRange> formats_;
  QTextOption textOption_;
  QFont defaultFont_;
  std::vector<CTRun::Metrics> runMetrics_;
};

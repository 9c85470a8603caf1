#pragma once
// The community rows' yellow mark: a text whose first occurrence of a part is drawn in RGB(245, 184, 0) while
// the rest keeps the label's own colour (the "回复" between two names, "@nickname" of a quote, "赞了你").

#include "Other/VLPalette.h"
#include "UIKit/NSAttributedString.h"

#include <QColor>
#include <QString>

class VLHighlightedText {
public:
  static inline const QColor kColour = VLPalette::kDeepAccent;

  VLHighlightedText() = delete;

  // The text unchanged when the part is empty or absent.
  static NSMutableAttributedString colourFirst(const QString& text, const QString& part);
};

/*
 * Walks grapheme boundaries to turn UTF-16 text into a count of visible characters, or such a
 * count into a UTF-16 length.
 */
#include "StringMetrics.h"

#include <QTextBoundaryFinder>

namespace StringMetrics {

qsizetype composedCharacterCount(const QString& text) {
  if (text.isEmpty()) return 0;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype count = 0;
  while (finder.toNextBoundary() != -1) ++count;
  return count;
}

qsizetype lengthOfComposedCharacters(const QString& text, qsizetype count) {
  if (count <= 0) return 0;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype position = 0;
  for (qsizetype i = 0; i < count; ++i) {
    const qsizetype next = finder.toNextBoundary();
    // Text that runs out early leaves position at its end: "ab" with count 5 gives 2.
    if (next == -1) break;
    position = next;
  }
  return position;
}

}  // namespace StringMetrics

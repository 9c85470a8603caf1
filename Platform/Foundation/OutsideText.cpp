#include "OutsideText.h"

#include <QTextBoundaryFinder>
#include <algorithm>

QString OutsideText::name(const QString& text) { return cut(text, kNameLength); }

QString OutsideText::title(const QString& text) { return cut(text, kTitleLength); }

QString OutsideText::cut(const QString& text, qsizetype length) {
  if (text.size() <= length) return text;
  // Boundaries are looked for in a head that holds the whole character after the cut (a boundary depends on it): a
  // finder over the whole text would first read all of it.
  const QString head = text.left(length + 2);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, head);
  finder.toEnd();
  qsizetype boundary = finder.toPreviousBoundary();
  while (boundary > length) boundary = finder.toPreviousBoundary();
  return text.left(std::max<qsizetype>(boundary, 0));
}

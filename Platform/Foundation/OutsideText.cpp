#include "OutsideText.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

constexpr QChar kFirstStrongIsolate = u'\u2068';
constexpr QChar kPopDirectionalIsolate = u'\u2069';

bool isBidiControl(QChar c) {
  const char16_t u = c.unicode();
  return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

QString withoutBidiControls(QString text) {
  text.removeIf(isBidiControl);
  return text;
}

// The controls go before the cut, or a name padded with them would lose its visible end. Only as much is read as a
// cut at `length` looks at (OutsideText::cut reads two units past it), so a name of megabytes is not copied whole.
QString boundedWithoutBidiControls(const QString& text, qsizetype length) {
  QString kept;
  kept.reserve(std::min(text.size(), length + 2));
  for (const QChar c : text) {
    if (isBidiControl(c)) continue;
    kept.append(c);
    if (kept.size() == length + 2) break;
  }
  return OutsideText::cut(kept, length);
}

}  // namespace

QString OutsideText::name(const QString& text) { return boundedWithoutBidiControls(text, kNameLength); }

QString OutsideText::title(const QString& text) { return boundedWithoutBidiControls(text, kTitleLength); }

QString OutsideText::text(const QString& text) {
  if (text.size() <= kTextLength) return text;
  return cut(text, kTextLength) + QStringLiteral("…");
}

QString OutsideText::isolated(const QString& name) {
  if (name.isEmpty()) return name;
  return kFirstStrongIsolate + withoutBidiControls(name) + kPopDirectionalIsolate;
}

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

/*
 * Compiles ICU patterns for Qt's engine, reports their matches as UTF-16 ranges, and adds plain
 * containment and a digit-aware ordering. Patterns given as text are translated before they are
 * compiled, so an expression's own pattern() is already in PCRE2 syntax and is not translated
 * again.
 */
#include "TextMatching.h"

namespace TextMatching {

namespace {

bool isHex(QChar c) { return c.isDigit() || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

bool hexRun(const QString& text, qsizetype from, qsizetype count) {
  if (from + count > text.size()) return false;
  for (qsizetype i = from; i < from + count; ++i) {
    if (!isHex(text[i])) return false;
  }
  return true;
}

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

QString translatePattern(const QString& icuPattern) {
  QString out;
  // Each translated escape grows by two units, so the spare eight cover four of them.
  out.reserve(icuPattern.size() + 8);
  for (qsizetype i = 0; i < icuPattern.size(); ++i) {
    const QChar c = icuPattern[i];
    // A backslash that ends the pattern is copied alone, and the pattern then fails to compile.
    if (c != u'\\' || i + 1 >= icuPattern.size()) {
      out += c;
      continue;
    }
    const QChar next = icuPattern[i + 1];
    if (next == u'u' && hexRun(icuPattern, i + 2, 4)) {
      out += QStringLiteral("\\x{") + icuPattern.mid(i + 2, 4) + u'}';
      i += 5;
    } else if (next == u'U' && hexRun(icuPattern, i + 2, 8)) {
      out += QStringLiteral("\\x{") + icuPattern.mid(i + 2, 8) + u'}';
      i += 9;
    } else {
      // Any other escape, "\\" included, passes as a pair so that its second character is not read anew.
      out += c;
      out += next;
      ++i;
    }
  }
  return out;
}

std::optional<QRegularExpression> regularExpression(const QString& icuPattern, bool caseInsensitive) {
  QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
  if (caseInsensitive) options |= QRegularExpression::CaseInsensitiveOption;
  QRegularExpression expression(translatePattern(icuPattern), options);
  if (!expression.isValid()) return std::nullopt;
  return expression;
}

QList<TextMatch> matchesInString(const QRegularExpression& expression, const QString& text) {
  QList<TextMatch> matches;
  auto iterator = expression.globalMatch(text);
  while (iterator.hasNext()) {
    const QRegularExpressionMatch match = iterator.next();
    TextMatch result;
    for (int group = 0; group <= expression.captureCount(); ++group) {
      const qsizetype start = match.capturedStart(group);
      // A group that took no part still gets an entry, so that list positions stay equal to group
      // numbers.
      result.ranges.append(start < 0 ? TextRange{} : TextRange{start, match.capturedLength(group)});
    }
    matches.append(result);
  }
  return matches;
}

bool evaluateMatches(const QString& text, const QString& icuPattern) {
  const auto expression = regularExpression(icuPattern);
  if (!expression) return false;
  // Anchoring makes the engine try every alternative against the whole text: "a|ab" matches "ab",
  // though an unanchored search would stop at "a". The options must be handed over again, since
  // the pattern text does not carry them.
  const QRegularExpression anchored(QRegularExpression::anchoredPattern(expression->pattern()),
                                    expression->patternOptions());
  return anchored.match(text).hasMatch();
}

bool containsCaseInsensitive(const QString& text, const QString& search) {
  return !search.isEmpty() && text.contains(search, Qt::CaseInsensitive);
}

int compareNumeric(const QString& left, const QString& right) {
  qsizetype i = 0, j = 0;
  while (i < left.size() && j < right.size()) {
    if (isAsciiDigit(left[i]) && isAsciiDigit(right[j])) {
      // Compare the digit runs by value: skip leading zeros, then the longer run is larger.
      while (i < left.size() && left[i] == u'0') ++i;
      while (j < right.size() && right[j] == u'0') ++j;
      qsizetype endI = i, endJ = j;
      while (endI < left.size() && isAsciiDigit(left[endI])) ++endI;
      while (endJ < right.size() && isAsciiDigit(right[endJ])) ++endJ;
      // No number is built, so runs of any length compare without overflow. For "file2" and
      // "file10" the runs are 1 and 2 digits long, which gives -1.
      if (endI - i != endJ - j) return endI - i < endJ - j ? -1 : 1;
      // With equal lengths, character order is also numeric order. "007" and "7" both reduce to
      // "7" and count as the same.
      const int digits = QStringView(left).mid(i, endI - i).compare(QStringView(right).mid(j, endJ - j));
      if (digits != 0) return digits < 0 ? -1 : 1;
      i = endI;
      j = endJ;
      continue;
    }
    if (left[i] != right[j]) return left[i] < right[j] ? -1 : 1;
    ++i;
    ++j;
  }
  const bool leftDone = i >= left.size(), rightDone = j >= right.size();
  if (leftDone && rightDone) return 0;
  // The text that ran out first is the smaller: "8" comes before "8.0".
  return leftDone ? -1 : 1;
}

}  // namespace TextMatching

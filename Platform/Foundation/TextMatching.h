#pragma once
// Text matching with the phone's rules over Qt's regular expressions.
//
// Patterns are written in the phone's (ICU) syntax; translatePattern turns the ICU escapes PCRE2 lacks
// ("\u4e00", "\U0001F600") into PCRE2's "\x{...}", and expressions are compiled with Unicode properties on so
// that \d, \w, \s and \b take Unicode classes as ICU does. Match ranges are UTF-16 offsets and lengths, the
// phone's NSRange.

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <optional>

// A range of UTF-16 units; location -1 stands for the phone's NSNotFound (a group that took no part).
struct TextRange {
  qsizetype location = -1;
  qsizetype length = 0;
  bool operator==(const TextRange&) const = default;
};

// One match: ranges[0] is the whole match, ranges[i] capture group i.
struct TextMatch {
  QList<TextRange> ranges;
  TextRange range() const { return ranges.value(0); }
};

namespace TextMatching {

QString translatePattern(const QString& icuPattern);
// nullopt when the pattern does not compile (the phone's nil expression).
std::optional<QRegularExpression> regularExpression(const QString& icuPattern, bool caseInsensitive = false);
// Every match, left to right, not overlapping.
QList<TextMatch> matchesInString(const QRegularExpression& expression, const QString& text);

// The predicate "SELF MATCHES %@": the whole text must match. A pattern that does not compile matches nothing.
bool evaluateMatches(const QString& text, const QString& icuPattern);
// The predicate "self contains [c] %@": case-insensitive containment; an empty search text is found nowhere.
bool containsCaseInsensitive(const QString& text, const QString& search);

// The phone's numeric string comparison (NSNumericSearch): runs of digits compare by value, so "file2" sorts
// before "file10" and "8.0" before "10.3". Answers -1, 0 or 1 (ascending, same, descending).
int compareNumeric(const QString& left, const QString& right);

}  // namespace TextMatching

/*
 * Keeps the text in a backing store and marks up the topics and mentions that the owner has
 * approved. Edits go through the two mutators, which report the change to the base class;
 * `processEditing` then restyles the affected lines. `update` restyles everything and is needed
 * after the check words change, since setting them alone touches no text. The pattern table is
 * shared by all instances.
 */
#include "TaviSyntaxHighlightTextStorage.h"

#include "Other/VLPalette.h"

#include <algorithm>

namespace {
const QString kContentType = QStringLiteral("contentType");
const QString kContentText = QStringLiteral("contentText");

NSTextAttributes highlight(const QString& contentType) {
  NSTextAttributes attributes;
  attributes.foregroundColor = VLPalette::Community::kLink;
  attributes.custom[kContentType] = contentType;
  return attributes;
}
}  // namespace

// A topic needs at least one character between its marks, so "##" does not match. A mention ends
// at the first character outside its set: "@bob-1" gives "@bob". The match includes the marks, so
// check words must include them too.
const QString TaviSyntaxHighlightTextStorage::kTopicPattern = QStringLiteral("(#([^#]+)#)");
const QString TaviSyntaxHighlightTextStorage::kMentionPattern = QStringLiteral("(@[\\u4e00-\\u9fa5_a-zA-Z0-9]+)");

TaviSyntaxHighlightTextStorage::TaviSyntaxHighlightTextStorage() { createHighlightPatterns(); }

std::map<QString, NSTextAttributes>& TaviSyntaxHighlightTextStorage::highlightPatterns() {
  static std::map<QString, NSTextAttributes> patterns;
  return patterns;
}

void TaviSyntaxHighlightTextStorage::createHighlightPatterns() {
  auto& patterns = highlightPatterns();
  // Each construction and each `update` refills the shared table with the same two entries, so
  // repeating it is harmless.
  patterns.clear();
  patterns[kTopicPattern] = highlight(QStringLiteral("2"));
  patterns[kMentionPattern] = highlight(QStringLiteral("1"));
}

NSTextAttributes TaviSyntaxHighlightTextStorage::attributesAtIndex(qint64 index, NSRange* effectiveRange) const {
  return attributesOfText(backingStore_, index, effectiveRange);
}

void TaviSyntaxHighlightTextStorage::replaceCharactersInRange(const NSRange& range, const QString& string) {
  beginEditing();
  backingStore_.replaceCharactersInRange(range.location, range.length, string);
  // The last argument is the change in length: replacing 3 characters with 5 reports 2. The range
  // is the one before the edit.
  edited(EditedCharacters | EditedAttributes, range, string.size() - range.length);
  endEditing();
}

void TaviSyntaxHighlightTextStorage::setAttributes(const NSTextAttributes& attributes, const NSRange& range) {
  beginEditing();
  backingStore_.setAttributes(attributes, range.location, range.length);
  edited(EditedAttributes, range, 0);
  endEditing();
}

void TaviSyntaxHighlightTextStorage::processEditing() {
  // Styling comes first, because the base class then notifies the layout managers, which should
  // see the finished colours.
  performReplacementsForRange(editedRange());
  NSTextStorage::processEditing();
}

void TaviSyntaxHighlightTextStorage::performReplacementsForRange(const NSRange& range) {
  const NSRange line = lineRangeForRange(NSMakeRange(range.end(), 0));
  const qint64 start = std::min(range.location, line.location);
  applyStylesToRange(NSMakeRange(start, std::max(range.end(), line.end()) - start));
}

void TaviSyntaxHighlightTextStorage::update() {
  createHighlightPatterns();
  NSTextAttributes black;
  black.foregroundColor = QColor(Qt::black);
  // The outer pair groups the black coat and the highlights into one edit. Black must come first,
  // or it would cover the highlights.
  beginEditing();
  addAttributes(black, NSMakeRange(0, length()));
  applyStylesToRange(NSMakeRange(0, length()));
  endEditing();
}

void TaviSyntaxHighlightTextStorage::applyStylesToRange(const NSRange& range) {
  // The map is ordered by pattern text, so topics are styled before mentions; where both apply, as
  // in "#@bob#", the mention's attributes win on the overlap.
  for (const auto& [pattern, attributes] : highlightPatterns()) applyPattern(pattern, attributes, range);
}

void TaviSyntaxHighlightTextStorage::applyPattern(const QString& pattern, const NSTextAttributes& attributes,
                                                  const NSRange& range) {
  const auto expression = TextMatching::regularExpression(pattern);
  if (!expression) return;
  // Clamping keeps the cut inside the text, and an inverted or outlying range becomes empty.
  const qint64 from = std::clamp<qint64>(range.location, 0, length());
  const qint64 to = std::clamp<qint64>(range.end(), from, length());
  QList<TextMatch> matches = TextMatching::matchesInString(*expression, string().mid(from, to - from));
  for (TextMatch& match : matches) {
    for (TextRange& part : match.ranges) {
      // Matches are relative to the cut-out piece: a hit at 2 in a piece starting at 10 belongs at
      // 12. Negative locations, which mark groups that took no part, stay as they are.
      if (part.location >= 0) part.location += from;
    }
  }
  for (const TextMatch& match : matches) {
    const TextRange where = match.range();
    const QString word = string().mid(where.location, where.length);
    for (const QString& check : chectWords_) {
      if (check != word) continue;
      NSTextAttributes styled = attributes;
      styled.custom[kContentText] = word;
      addAttributes(styled, NSMakeRange(where.location, where.length));
    }
    // Told once per match, with all of them, as the editor that reads it expects.
    if (updateBlock_) updateBlock_(matches, pattern);
  }
}

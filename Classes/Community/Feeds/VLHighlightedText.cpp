/*
 * Colours one part of a text through an attributed copy; the match is case-sensitive.
 */
#include "VLHighlightedText.h"

NSMutableAttributedString VLHighlightedText::colourFirst(const QString& text, const QString& part) {
  NSMutableAttributedString attributed(text);
  // Searching for an empty part would give 0, not -1, so it is ruled out first.
  const qint64 at = part.isEmpty() ? -1 : text.indexOf(part);
  if (at < 0) return attributed;
  NSTextAttributes colour;
  colour.foregroundColor = kColour;
  attributed.addAttributes(colour, at, part.size());
  return attributed;
}

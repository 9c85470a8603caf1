/*
 * Holds the text, selection, composition and typing attributes behind a text input. Edits go
 * through replaceCharacters, apart from whole-text changes, and reach the shared storage first
 * when there is one; text_ is then a copy taken back from it. Typing, deleting and composing need
 * editing_, which beginEditing sets and endEditing clears. The owner is asked before a commit or a
 * plain deletion, but not while a composition is being changed. Positions count UTF-16 units.
 */
#include "TextEditor.h"

#include "Keyboard.h"
#include "NSTextStorage.h"

#include <QTextBoundaryFinder>

namespace {
// The start of the character (grapheme) that ends at `position`.
qsizetype previousGraphemeStart(const QString& text, qsizetype position) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  finder.setPosition(position);
  const qsizetype start = finder.toPreviousBoundary();
  // Qt gives -1 when no boundary lies before the position.
  return start < 0 ? 0 : start;
}

// The end of the character (grapheme) that starts at `position`.
qsizetype nextGraphemeEnd(const QString& text, qsizetype position) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  finder.setPosition(position);
  const qsizetype end = finder.toNextBoundary();
  return end < 0 ? text.size() : end;
}

qsizetype lineStartBefore(const QString& text, qsizetype position) {
  // Position 0 is answered apart because lastIndexOf takes -1 as the last character. In "ab\ncd",
  // position 4 finds the newline at 2 and gives 3; with no newline, -1 + 1 gives 0.
  return position == 0 ? 0 : text.lastIndexOf(QLatin1Char('\n'), position - 1) + 1;
}

qsizetype lineEndFrom(const QString& text, qsizetype position) {
  const qsizetype newline = text.indexOf(QLatin1Char('\n'), position);
  return newline < 0 ? text.size() : newline;
}
}  // namespace

void TextEditor::setText(const QString& text) { setAttributedText(NSAttributedString(text, typingAttributes_)); }

void TextEditor::setAttributedText(const NSAttributedString& text) {
  if (storage_) {
    storage_->setAttributedString(text);
    // Reads the text back from the storage, so that the copy matches what the storage now holds.
    text_ = NSMutableAttributedString(storage_->attributedString());
  } else {
    text_ = NSMutableAttributedString(text);
  }
  markedRange_.reset();
  selectedRange_ = NSMakeRange(text_.length(), 0);
  followSelection();
}

void TextEditor::addAttributesToAll(const NSTextAttributes& attributes) {
  if (storage_) {
    storage_->addAttributes(attributes, NSMakeRange(0, storage_->length()));
    text_ = NSMutableAttributedString(storage_->attributedString());
  } else {
    text_.addAttributes(attributes, 0, text_.length());
  }
  // Text typed next gets the new attributes too.
  typingAttributes_ = typingAttributes_.mergedWith(attributes);
}

void TextEditor::setTextStorage(std::shared_ptr<NSTextStorage> storage) {
  storage_ = std::move(storage);
  // Without a storage the editor keeps its last text as its own.
  if (storage_) syncWithStorage();
}

void TextEditor::syncWithStorage() {
  if (!storage_) return;
  syncedWithStorage_ = true;
  text_ = NSMutableAttributedString(storage_->attributedString());
  // A composition that no longer fits is dropped, not shortened; the selection is cut to fit
  // instead.
  if (markedRange_ && markedRange_->end() > text_.length()) markedRange_.reset();
  selectedRange_ = clampedRange(selectedRange_);
}

void TextEditor::replaceCharacters(const NSRange& range, const QString& replacement,
                                   const NSTextAttributes* attributes) {
  if (!storage_) {
    text_.replaceCharactersInRange(range.location, range.length, replacement);
    if (attributes) text_.setAttributes(*attributes, range.location, replacement.size());
    return;
  }
  // Grouped, so that the new characters and their attributes are processed as one edit.
  storage_->beginEditing();
  storage_->replaceCharactersInRange(range, replacement);
  if (attributes && !replacement.isEmpty()) {
    storage_->setAttributes(*attributes, NSMakeRange(range.location, replacement.size()));
  }
  // Must be cleared before endEditing: a syncWithStorage call made during it sets the flag again,
  // which spares the second copy below.
  syncedWithStorage_ = false;
  storage_->endEditing();
  // A text view on the storage took its text back while the storage processed the edit.
  if (!syncedWithStorage_) text_ = NSMutableAttributedString(storage_->attributedString());
}

// Keeps a range inside the text and off the middle of a surrogate pair, moving either end back by
// one unit. In a text of one letter, an emoji of two units and another letter, location 2 with
// length 1 becomes location 1 with length 2. A negative length gives an empty range.
NSRange TextEditor::clampedRange(const NSRange& range) const {
  const QString& text = text_.string();
  auto snap = [&text](qsizetype position) {
    position = std::clamp<qsizetype>(position, 0, text.size());
    if (position > 0 && position < text.size() && text.at(position).isLowSurrogate() &&
        text.at(position - 1).isHighSurrogate()) {
      --position;
    }
    return position;
  };
  const qsizetype start = snap(range.location);
  const qsizetype end = snap(std::max(range.location, range.location + range.length));
  return NSMakeRange(start, std::max<qsizetype>(0, end - start));
}

bool TextEditor::setSelectedRange(const NSRange& range) {
  const NSRange clamped = clampedRange(range);
  if (clamped == selectedRange_) return false;
  selectedRange_ = clamped;
  followSelection();
  return true;
}

// Typing takes on the attributes of the character before the caret or selection, or of the first
// character at the start. An empty text leaves the typing attributes alone.
void TextEditor::followSelection() {
  if (text_.isEmpty()) return;
  const qsizetype at = selectedRange_.location > 0 ? selectedRange_.location - 1 : 0;
  typingAttributes_ = text_.attributesAtIndex(at);
}

bool TextEditor::beginEditing(const ResponderSteps& steps, const std::shared_ptr<UIView>& inputView,
                              UIKeyboardType type) {
  if (steps.shouldChange && !steps.shouldChange()) return false;
  // The keyboard stays up while one input takes over from another.
  Keyboard::shared().beginHandOver();
  const bool became = steps.change();
  // Closed before the result is looked at, so a refused change does not leave the hand-over open.
  Keyboard::shared().endHandOver();
  if (!became) return false;
  // Set before didChange, so a handler that inserts text at once is not turned away.
  editing_ = true;
  if (steps.didChange) steps.didChange();
  Keyboard::shared().inputDidBecomeFirstResponder(inputView, type);
  return true;
}

bool TextEditor::endEditing(const ResponderSteps& steps) {
  if (steps.shouldChange && !steps.shouldChange()) return false;
  if (!steps.change()) return false;
  // Only the mark goes; the composed letters stay as ordinary text.
  markedRange_.reset();
  editing_ = false;
  if (steps.didChange) steps.didChange();
  Keyboard::shared().inputDidResignFirstResponder();
  return true;
}

void TextEditor::replace(const NSRange& range, const QString& replacement) {
  replaceCharacters(range, replacement, &typingAttributes_);
  // Set after the edit, since syncWithStorage may have clamped the old selection during it.
  selectedRange_ = NSMakeRange(range.location + replacement.size(), 0);
}

bool TextEditor::insertText(const QString& text, const ShouldChange& shouldChange) {
  if (!editing_) return false;
  // Committing a composition replaces the marked text. Refused, the composition goes with it: its letters were
  // never asked about, so leaving them would let the input method past the owner's checks.
  const bool wasMarked = markedRange_.has_value();
  const NSRange range = clampedRange(wasMarked ? *markedRange_ : selectedRange_);
  markedRange_.reset();
  if (shouldChange && !shouldChange(range, text)) {
    if (wasMarked) replace(range, QString());
    // True after a refused commit, because removing the composition changed the text.
    return wasMarked;
  }
  replace(range, text);
  return true;
}

bool TextEditor::deleteBackward(const ShouldChange& shouldChange) {
  if (!editing_) return false;
  const QString& text = text_.string();
  if (markedRange_) {
    // Deleting inside a composition shortens it, without asking.
    const NSRange marked = *markedRange_;
    // The max keeps the deletion inside the composition when its first letter joins with the
    // character before it. With a mark at 3 of length 2 and a last character of one unit, start is
    // 4, leaving a mark at 3 of length 1 and the caret at 4.
    const qsizetype start = std::max(marked.location, previousGraphemeStart(text, marked.end()));
    replaceCharacters(NSMakeRange(start, marked.end() - start), QString(), nullptr);
    markedRange_ =
        start > marked.location ? std::optional(NSMakeRange(marked.location, start - marked.location)) : std::nullopt;
    selectedRange_ = NSMakeRange(start, 0);
    return true;
  }
  NSRange range = selectedRange_;
  if (range.length == 0) {
    if (range.location == 0) return false;
    const qsizetype start = previousGraphemeStart(text, range.location);
    range = NSMakeRange(start, range.location - start);
  }
  if (shouldChange && !shouldChange(range, QString())) return false;
  replace(range, QString());
  // The caret now follows another character, so typing takes that one's attributes.
  followSelection();
  return true;
}

bool TextEditor::deleteForward(const ShouldChange& shouldChange) {
  if (!editing_) return false;
  // Ends the composition first, which puts the caret behind it, so the deletion takes what follows
  // the composed letters.
  unmarkText();
  NSRange range = selectedRange_;
  if (range.length == 0) {
    if (range.location >= text_.length()) return false;
    range = NSMakeRange(range.location, nextGraphemeEnd(text_.string(), range.location) - range.location);
  }
  if (shouldChange && !shouldChange(range, QString())) return false;
  replace(range, QString());
  followSelection();
  return true;
}

// Left and Right with a selection only collapse it to its start or end; without one they step over
// a whole grapheme. An open composition is ended first, and the move starts from its end.
bool TextEditor::moveCaret(CaretMove move) {
  unmarkText();
  const QString& text = text_.string();
  const NSRange selection = selectedRange_;
  qsizetype to = selection.location;
  switch (move) {
    case CaretMove::Left:
      to = selection.length > 0 ? selection.location : previousGraphemeStart(text, selection.location);
      break;
    case CaretMove::Right: to = selection.length > 0 ? selection.end() : nextGraphemeEnd(text, selection.end()); break;
    case CaretMove::LineStart: to = lineStartBefore(text, selection.location); break;
    case CaretMove::LineEnd: to = lineEndFrom(text, selection.end()); break;
  }
  return setSelectedRange(NSMakeRange(to, 0));
}

bool TextEditor::setMarkedText(const QString& markedText, const NSRange& selectedRange) {
  if (!editing_) return false;
  // A later call replaces the previous composition; the first replaces the selection.
  const NSRange range = clampedRange(markedRange_ ? *markedRange_ : selectedRange_);
  replace(range, markedText);
  if (markedText.isEmpty()) markedRange_.reset();
  else markedRange_ = NSMakeRange(range.location, markedText.size());
  // The given location counts from the start of the marked text: 2 in a composition at 5 puts the
  // caret at 7. The length is not used.
  selectedRange_ = NSMakeRange(range.location + std::clamp<qsizetype>(selectedRange.location, 0, markedText.size()), 0);
  return true;
}

bool TextEditor::unmarkText() {
  if (!markedRange_) return false;
  selectedRange_ = NSMakeRange(markedRange_->end(), 0);
  markedRange_.reset();
  return true;
}

// Typing attributes are kept, so the next text typed looks like before.
void TextEditor::clear() {
  if (storage_) storage_->replaceCharactersInRange(NSMakeRange(0, storage_->length()), QString());
  text_ = NSMutableAttributedString();
  markedRange_.reset();
  selectedRange_ = {};
}

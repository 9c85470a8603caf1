/*
 * Stores attributed text and turns edits into batches that the layout managers hear about once.
 * Each primitive edit calls edited, which widens the pending range and adds up the change in
 * length; the outermost endEditing then runs processEditing and resets the batch. The compound
 * edits read and write through the virtual primitives, so they also work for a subclass with its
 * own store.
 */
#include "NSTextStorage.h"

#include "NSLayoutManager.h"

#include <algorithm>
#include <typeinfo>

NSTextAttributes NSTextStorage::attributesAtIndex(qint64 index, NSRange* effectiveRange) const {
  return attributesOfText(contents_, index, effectiveRange);
}

NSTextAttributes NSTextStorage::attributesOfText(const NSAttributedString& text, qint64 index,
                                                 NSRange* effectiveRange) {
  if (effectiveRange) *effectiveRange = {};
  if (index < 0 || index >= text.length()) return {};
  for (const NSRangeAttributes& run : text.runs()) {
    // Runs are in order without gaps, so the first one that ends beyond the index contains it.
    if (index < run.location + run.length) {
      if (effectiveRange) *effectiveRange = NSMakeRange(run.location, run.length);
      return run.attributes;
    }
  }
  return {};
}

void NSTextStorage::replaceCharactersInRange(const NSRange& range, const QString& string) {
  contents_.replaceCharactersInRange(range.location, range.length, string);
  // The range is passed as it was before the edit; replacing 1 unit by 3 reports a change of 2.
  edited(EditedCharacters | EditedAttributes, range, string.size() - range.length);
}

void NSTextStorage::setAttributes(const NSTextAttributes& attributes, const NSRange& range) {
  contents_.setAttributes(attributes, range.location, range.length);
  edited(EditedAttributes, range, 0);
}

// The text views of a storage ask for this after every edit. A plain storage holds its text as it is; a subclass
// may answer its characters and attributes its own way, so its text is gathered run by run (appended at the end:
// setting attributes over the whole string run by run would cost a pass over every run each time).
NSAttributedString NSTextStorage::attributedString() const {
  // The test is for the exact class, so any subclass, even one that overrides nothing, takes the
  // gathering path below.
  if (typeid(*this) == typeid(NSTextStorage)) return contents_;
  const QString characters = string();
  NSMutableAttributedString text(QString(), {});
  NSRange run;
  for (qint64 index = 0; index < characters.size(); index = run.end()) {
    const NSTextAttributes attributes = attributesAtIndex(index, &run);
    // The primitive's run may begin before the index, so it is cut to start there. At least one
    // unit is taken, or an empty range from an override would loop forever.
    run = NSMakeRange(index, std::clamp<qint64>(run.end() - index, 1, characters.size() - index));
    text.appendAttributedString(NSAttributedString(characters.mid(run.location, run.length), attributes));
  }
  return text;
}

void NSTextStorage::setAttributedString(const NSAttributedString& text) {
  // The bracket makes the replacement and all the attribute runs one batch. The characters go in
  // first because the run locations refer to the new text.
  beginEditing();
  replaceCharactersInRange(NSMakeRange(0, length()), text.string());
  for (const NSRangeAttributes& run : text.runs()) {
    setAttributes(run.attributes, NSMakeRange(run.location, run.length));
  }
  endEditing();
}

void NSTextStorage::addAttributes(const NSTextAttributes& attributes, const NSRange& range) {
  // The end can be fixed before the loop, since setting attributes leaves the length alone.
  const qint64 end = std::min<qint64>(range.end(), length());
  beginEditing();
  NSRange run;
  for (qint64 index = std::max<qint64>(0, range.location); index < end; index = run.end()) {
    const NSTextAttributes current = attributesAtIndex(index, &run);
    // With a run covering 0 to 10 and a requested range of 4 to 7, this gives location 4 and
    // length 3, so text outside the request keeps its attributes.
    run = NSMakeRange(index, std::clamp<qint64>(run.end(), index + 1, end) - index);
    setAttributes(current.mergedWith(attributes), run);
  }
  endEditing();
}

void NSTextStorage::addAttribute(const QString& name, const NSAttributeValue& value, const NSRange& range) {
  const qint64 end = std::min<qint64>(range.end(), length());
  beginEditing();
  NSRange run;
  for (qint64 index = std::max<qint64>(0, range.location); index < end; index = run.end()) {
    NSTextAttributes current = attributesAtIndex(index, &run);
    run = NSMakeRange(index, std::clamp<qint64>(run.end(), index + 1, end) - index);
    // Null erases the entry instead of being stored, which keeps the rule that the custom map
    // holds no null values.
    if (value.isNull()) current.custom.erase(name);
    else current.custom[name] = value;
    setAttributes(current, run);
  }
  endEditing();
}

NSAttributeValue NSTextStorage::attribute(const QString& name, qint64 index, NSRange* effectiveRange) const {
  // Searching the gathered text lets the effective range span neighbouring runs that differ only
  // in other attributes.
  return attributedString().attribute(name, index, effectiveRange);
}

NSRange NSTextStorage::lineRangeForRange(const NSRange& range) const {
  const QString text = string();
  const qsizetype from = std::clamp<qsizetype>(range.location, 0, text.size());
  const qsizetype to = std::clamp<qsizetype>(range.end(), from, text.size());
  // The search starts one unit back because a line end at the position itself closes this line.
  // Position 0 is handled apart, as Qt reads a start of -1 as the last character.
  const qsizetype start = from == 0 ? 0 : text.lastIndexOf(QLatin1Char('\n'), from - 1) + 1;
  // A range that ends just after a line end still lies on that line; an empty one at a line start is on the next.
  const qsizetype searchFrom = to > from && text.at(to - 1) == QLatin1Char('\n') ? to - 1 : to;
  // In "ab\ncd\n" the range {0, 3} searches from 2 and gives {0, 3}, while the empty range {3, 0}
  // searches from 3 and gives {3, 3}. Without a further line end the line runs to the end of the
  // text.
  const qsizetype newline = text.indexOf(QLatin1Char('\n'), searchFrom);
  return NSMakeRange(start, (newline < 0 ? text.size() : newline + 1) - start);
}

void NSTextStorage::endEditing() {
  // Inner ends just lower the depth, an unmatched end does nothing, and a batch without edits is
  // not processed.
  if (editingDepth_ == 0 || --editingDepth_ > 0 || editedMask_ == 0) return;
  // Edits made while processing (restyling) join this batch instead of starting another.
  ++editingDepth_;
  processEditing();
  --editingDepth_;
  // The batch is cleared only after processing, so overrides and layout managers can still read
  // it; edits made meanwhile are cleared with it.
  editedMask_ = 0;
  editedRange_ = {};
  changeInLength_ = 0;
}

void NSTextStorage::edited(int actions, const NSRange& range, qint64 changeInLength) {
  const NSRange now = NSMakeRange(range.location, std::max<qint64>(0, range.length + changeInLength));
  if (editedMask_ == 0) {
    editedRange_ = now;
  } else {
    const NSRange before = editedRange_;
    // The earlier range moves with the text: with {0, 5} pending, replacing {2, 1} by 3 units
    // moves its end from 5 to 7, and the union is {0, 7}. An earlier range that ends before the
    // end of this edit keeps its end.
    const qint64 beforeEnd = before.end() >= range.end() ? before.end() + changeInLength : before.end();
    const qint64 start = std::min(before.location, now.location);
    editedRange_ = NSMakeRange(start, std::max(beforeEnd, now.end()) - start);
  }
  editedRange_.length = std::clamp<qint64>(editedRange_.length, 0, std::max<qint64>(0, length() - editedRange_.location));
  editedMask_ |= actions;
  changeInLength_ += changeInLength;
  if (editingDepth_ == 0) {
    // An edit outside any bracket opens and closes its own batch, so it is processed at once.
    beginEditing();
    endEditing();
  }
}

void NSTextStorage::processEditing() {
  // Iterates over a copy because a manager's callback may add or remove managers.
  for (const auto& manager : std::vector(layoutManagers_)) {
    manager->processEditingForTextStorage(*this, editedMask_, editedRange_, changeInLength_);
  }
}

void NSTextStorage::addLayoutManager(const std::shared_ptr<NSLayoutManager>& layoutManager) {
  layoutManagers_.push_back(layoutManager);
  layoutManager->setTextStorage(weak_from_this());
}

void NSTextStorage::removeLayoutManager(const NSLayoutManager* layoutManager) {
  std::erase_if(layoutManagers_, [layoutManager](const auto& held) { return held.get() == layoutManager; });
}

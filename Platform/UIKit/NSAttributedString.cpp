/*
 * Keeps a text together with runs of attributes, and edits both in step. The runs are in order,
 * cover the whole string without gaps, are never empty, and neighbours differ in their attributes;
 * an empty string has none. Attribute changes go through changeRange(), which splits runs at the
 * borders of the range, and text changes are put together from substrings and appends. Both end in
 * normalize(), which restores these rules. Locations and lengths count QString's UTF-16 units.
 */
#include "NSAttributedString.h"

#include <algorithm>
#include <iterator>

// What is set in `over` wins and the rest stays. Underline and strikethrough are joined by "or",
// so merging can switch them on but not off; setAttributes() can do that.
NSTextAttributes NSTextAttributes::mergedWith(const NSTextAttributes& over) const {
  NSTextAttributes merged = *this;
  if (over.font) merged.font = over.font;
  if (over.foregroundColor) merged.foregroundColor = over.foregroundColor;
  if (over.backgroundColor) merged.backgroundColor = over.backgroundColor;
  if (over.paragraphStyle) merged.paragraphStyle = over.paragraphStyle;
  if (over.kern) merged.kern = over.kern;
  merged.underline = underline || over.underline;
  merged.strikethrough = strikethrough || over.strikethrough;
  if (over.runDelegate) merged.runDelegate = over.runDelegate;
  for (const auto& [name, value] : over.custom) merged.custom[name] = value;
  return merged;
}

NSAttributeValue NSTextAttributes::customAttribute(const QString& name) const {
  const auto found = custom.find(name);
  return found == custom.end() ? NSAttributeValue() : found->second;
}

// Attributes given with an empty string are dropped, as there is no run to hold them.
NSAttributedString::NSAttributedString(const QString& string, const NSTextAttributes& attributes) : string_(string) {
  if (!string.isEmpty()) runs_.push_back({0, string.size(), attributes});
}

NSTextAttributes NSAttributedString::attributesAtIndex(qint64 index) const {
  for (const auto& run : runs_) {
    if (index >= run.location && index < run.location + run.length) return run.attributes;
  }
  return {};
}

// The effective range spans neighbouring runs with an equal value for this name, even if they
// differ otherwise. With runs 0-3 and 3-5 both holding value A and 5-9 holding none, index 4 gives
// location 0, length 5. Index 6 gives a null value and location 5, length 4, the stretch without
// the attribute.
NSAttributeValue NSAttributedString::attribute(const QString& name, qint64 index, NSRange* effectiveRange) const {
  const auto at = std::find_if(runs_.begin(), runs_.end(),
                               [index](const auto& run) { return index >= run.location && index < run.location + run.length; });
  // The index lies outside the string, or the string is empty.
  if (at == runs_.end()) {
    if (effectiveRange) *effectiveRange = {};
    return {};
  }
  const NSAttributeValue value = at->attributes.customAttribute(name);
  if (effectiveRange) {
    auto first = at;
    while (first != runs_.begin() && std::prev(first)->attributes.customAttribute(name) == value) --first;
    auto last = at;
    while (std::next(last) != runs_.end() && std::next(last)->attributes.customAttribute(name) == value) ++last;
    *effectiveRange = NSMakeRange(first->location, last->location + last->length - first->location);
  }
  return value;
}

// Takes the first run that has a style, which need not be the one at the start of the text.
std::optional<NSParagraphStyle> NSAttributedString::paragraphStyle() const {
  for (const auto& run : runs_) {
    if (run.attributes.paragraphStyle) return run.attributes.paragraphStyle;
  }
  return std::nullopt;
}

// A range reaching past the end is cut: location 8, length 10 in a string of 11 gives the last 3
// characters. Each run is clipped to the range and shifted to the new start, so a run at 6 of
// length 5 becomes 0, length 3.
NSAttributedString NSAttributedString::attributedSubstringFromRange(qint64 location, qint64 length) const {
  location = std::clamp<qint64>(location, 0, string_.size());
  length = std::clamp<qint64>(length, 0, string_.size() - location);
  NSAttributedString sub;
  sub.string_ = string_.mid(location, length);
  for (const auto& run : runs_) {
    const qint64 start = std::max(run.location, location);
    const qint64 end = std::min(run.location + run.length, location + length);
    if (end > start) sub.runs_.push_back({start - location, end - start, run.attributes});
  }
  return sub;
}

// Joining only adds up lengths, so the runs must already be in order and without gaps.
void NSAttributedString::normalize() {
  // Runs are moved, not copied: their attributes hold fonts, colours and maps.
  std::vector<NSRangeAttributes> merged;
  merged.reserve(runs_.size());
  for (auto& run : runs_) {
    if (run.length <= 0) continue;
    if (!merged.empty() && merged.back().attributes == run.attributes) merged.back().length += run.length;
    else merged.push_back(std::move(run));
  }
  runs_ = std::move(merged);
}

// Replaces the attributes in a range by what `change` makes of the old ones. A single run of 10
// changed at location 3, length 4 becomes runs at 0, 3 and 7 of lengths 3, 4 and 3. An empty range
// inside a run splits it around a run of length 0, which normalize() drops before joining the
// halves again.
template <class Change>
void NSMutableAttributedString::changeRange(qint64 location, qint64 length, Change change) {
  location = std::clamp<qint64>(location, 0, string_.size());
  const qint64 end = std::clamp<qint64>(location + length, location, string_.size());
  std::vector<NSRangeAttributes> split;
  // Only the runs at the two borders are split, which adds at most two.
  split.reserve(runs_.size() + 2);
  for (auto& run : runs_) {
    const qint64 runEnd = run.location + run.length;
    if (runEnd <= location || run.location >= end) {
      split.push_back(std::move(run));
      continue;
    }
    if (run.location < location) split.push_back({run.location, location - run.location, run.attributes});
    const qint64 inStart = std::max(run.location, location);
    const qint64 inEnd = std::min(runEnd, end);
    split.push_back({inStart, inEnd - inStart, change(run.attributes)});
    // The attributes are moved only here, in the last piece, because the pieces before still read
    // them.
    if (runEnd > end) split.push_back({end, runEnd - end, std::move(run.attributes)});
  }
  runs_ = std::move(split);
  normalize();
}

void NSMutableAttributedString::addAttributes(const NSTextAttributes& attributes, qint64 location, qint64 length) {
  changeRange(location, length, [&attributes](const NSTextAttributes& old) { return old.mergedWith(attributes); });
}

// Nothing of the old attributes survives, custom ones included.
void NSMutableAttributedString::setAttributes(const NSTextAttributes& attributes, qint64 location, qint64 length) {
  changeRange(location, length, [&attributes](const NSTextAttributes&) { return attributes; });
}

void NSMutableAttributedString::addAttribute(const QString& name, const NSAttributeValue& value, qint64 location,
                                             qint64 length) {
  changeRange(location, length, [&](NSTextAttributes attributes) {
    // A null value erases the entry instead of storing it, so that the run compares equal to one
    // that never had the name and can be joined with it.
    if (value.isNull()) attributes.custom.erase(name);
    else attributes.custom[name] = value;
    return attributes;
  });
}

void NSMutableAttributedString::removeAttribute(const QString& name, qint64 location, qint64 length) {
  addAttribute(name, NSAttributeValue(), location, length);
}

void NSMutableAttributedString::appendAttributedString(const NSAttributedString& other) {
  // Read before the text grows: it is the distance by which the appended runs shift.
  const qint64 offset = string_.size();
  string_ += other.string();
  for (auto run : other.runs()) {
    run.location += offset;
    runs_.push_back(run);
  }
  // Joins the runs on both sides of the seam when their attributes are equal.
  normalize();
}

// Rebuilds the text from the part before, the new characters and the part after. Inserting at 4
// with length 0 takes the attributes of character 3; inserting at 0 takes those of character 0, or
// the defaults if the text is empty.
void NSMutableAttributedString::replaceCharactersInRange(qint64 location, qint64 length, const QString& string) {
  location = std::clamp<qint64>(location, 0, string_.size());
  length = std::clamp<qint64>(length, 0, string_.size() - location);
  // The new characters take the attributes of the first replaced one (or of the one before).
  NSTextAttributes attributes = attributesAtIndex(length > 0 || location == 0 ? location : location - 1);
  NSMutableAttributedString result(attributedSubstringFromRange(0, location));
  result.appendAttributedString(NSAttributedString(string, attributes));
  result.appendAttributedString(attributedSubstringFromRange(location + length, string_.size() - location - length));
  // Assigned last, since the pieces above are cut from the old text and runs.
  string_ = result.string_;
  runs_ = result.runs_;
}

// The empty replacement brings no run, so the parts before and after meet directly.
void NSMutableAttributedString::deleteCharactersInRange(qint64 location, qint64 length) {
  replaceCharactersInRange(location, length, QString());
}

#pragma once
// Text with attributes over ranges (UTF-16 units, as on the phone): font, foreground and background colour,
// paragraph style, kerning and underline, a run delegate that sizes placeholders in text frames, and attributes
// set by name holding any shared object or text. Absent attributes fall back to the defaults of whoever draws it
// (a label's font and colour). NSMutableAttributedString adds editing.

#include "CTRunDelegate.h"
#include "NSAttributeValue.h"
#include "NSParagraphStyle.h"
#include "NSRange.h"
#include "UIFont.h"

#include <QColor>
#include <QString>
#include <map>
#include <optional>
#include <vector>

struct NSTextAttributes {
  std::optional<UIFont> font;
  std::optional<QColor> foregroundColor;
  std::optional<QColor> backgroundColor;
  std::optional<NSParagraphStyle> paragraphStyle;
  std::optional<double> kern;
  bool underline = false;
  bool strikethrough = false;
  std::shared_ptr<const CTRunDelegate> runDelegate;
  // Attributes by name; a null value is never stored.
  std::map<QString, NSAttributeValue> custom;

  bool operator==(const NSTextAttributes&) const = default;
  // The named attribute, null when absent.
  NSAttributeValue customAttribute(const QString& name) const;
  // Set attributes of `over` replace ours.
  NSTextAttributes mergedWith(const NSTextAttributes& over) const;
};

struct NSRangeAttributes {
  qint64 location = 0;
  qint64 length = 0;
  NSTextAttributes attributes;

  bool operator==(const NSRangeAttributes&) const = default;
};

class NSAttributedString {
public:
  NSAttributedString() = default;
  explicit NSAttributedString(const QString& string, const NSTextAttributes& attributes = {});

  const QString& string() const { return string_; }
  qint64 length() const { return string_.size(); }
  bool isEmpty() const { return string_.isEmpty(); }

  // Runs cover the string without gaps, in order; neighbours with equal attributes are merged.
  const std::vector<NSRangeAttributes>& runs() const { return runs_; }
  NSTextAttributes attributesAtIndex(qint64 index) const;
  // The named attribute at `index` (null when absent or out of range) and, when asked, the whole range around
  // the index over which it holds that same value.
  NSAttributeValue attribute(const QString& name, qint64 index, NSRange* effectiveRange = nullptr) const;
  NSAttributedString attributedSubstringFromRange(qint64 location, qint64 length) const;
  // The first run's paragraph style (a paragraph style applies to whole paragraphs).
  std::optional<NSParagraphStyle> paragraphStyle() const;

  bool operator==(const NSAttributedString&) const = default;

protected:
  void normalize();

  QString string_;
  std::vector<NSRangeAttributes> runs_;
};

class NSMutableAttributedString : public NSAttributedString {
public:
  using NSAttributedString::NSAttributedString;
  NSMutableAttributedString(const NSAttributedString& other) : NSAttributedString(other) {}

  // Merges `attributes` into the range; out-of-range parts are ignored.
  void addAttributes(const NSTextAttributes& attributes, qint64 location, qint64 length);
  void setAttributes(const NSTextAttributes& attributes, qint64 location, qint64 length);
  // Sets one named attribute over the range; a null value removes it.
  void addAttribute(const QString& name, const NSAttributeValue& value, qint64 location, qint64 length);
  void removeAttribute(const QString& name, qint64 location, qint64 length);
  void appendAttributedString(const NSAttributedString& other);
  void replaceCharactersInRange(qint64 location, qint64 length, const QString& string);
  void deleteCharactersInRange(qint64 location, qint64 length);

private:
  template <class Change>
  void changeRange(qint64 location, qint64 length, Change change);
};

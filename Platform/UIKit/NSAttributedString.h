#pragma once
// Text with attributes over ranges (UTF-16 units, as on the phone): font, foreground and background colour,
// paragraph style, kerning and underline. Absent attributes fall back to the defaults of whoever draws it
// (a label's font and colour). NSMutableAttributedString adds editing.

#include "NSParagraphStyle.h"
#include "UIFont.h"

#include <QColor>
#include <QString>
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

  bool operator==(const NSTextAttributes&) const = default;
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
  void appendAttributedString(const NSAttributedString& other);
  void replaceCharactersInRange(qint64 location, qint64 length, const QString& string);
  void deleteCharactersInRange(qint64 location, qint64 length);

private:
  template <class Change>
  void changeRange(qint64 location, qint64 length, Change change);
};

#pragma once
// Names from outside (a user's nickname from a server, a hub or a cache; a discussion's or group's name) bounded
// before they are stored, measured or drawn: a server that takes a name of megabytes must not make every list
// that shows it lay out megabytes. A person's name keeps the program's own nickname limit (50 UTF-16 units) with a
// margin; a discussion's name, which the program makes of several members' names, four times that. A cut never
// splits a character (a surrogate pair, a letter and its marks, an emoji sequence). Any thread.

#include <QString>

class OutsideText {
public:
  static constexpr qsizetype kNameLength = 64;
  static constexpr qsizetype kTitleLength = 4 * kNameLength;

  OutsideText() = delete;

  // At most kNameLength UTF-16 units of `text`; shorter text as it is.
  static QString name(const QString& text);
  // At most kTitleLength.
  static QString title(const QString& text);
  // At most `length` units, cut at a character's boundary.
  static QString cut(const QString& text, qsizetype length);
};

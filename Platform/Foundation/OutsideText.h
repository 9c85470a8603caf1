#pragma once
// Names from outside (a user's nickname from a server, a hub or a cache; a discussion's or group's name), and the
// texts others wrote (posts, comments, notices), bounded before they are stored, measured or drawn: a server that
// takes a name or a post of megabytes must not make every list that shows it lay out megabytes. A person's name keeps
// the program's own nickname limit (50 UTF-16 units) with a margin; a discussion's name, which the program makes of
// several members' names, four times that. A cut never splits a character (a surrogate pair, a letter and its marks, an
// emoji sequence). Names hold no bidirectional controls (U+061C, U+200E, U+200F, U+202A-U+202E, U+2066-U+2069):
// "\u202e方官" would read as 官方 and could turn the text after it around. Any thread.

#include <QString>

class OutsideText {
public:
  static constexpr qsizetype kNameLength = 64;
  static constexpr qsizetype kTitleLength = 4 * kNameLength;
  // The program's editors take 300 characters of a post or a comment; other servers may take more.
  static constexpr qsizetype kTextLength = 1000;

  OutsideText() = delete;

  // At most kNameLength UTF-16 units of `text`; shorter text as it is.
  static QString name(const QString& text);
  // At most kTitleLength.
  static QString title(const QString& text);
  // At most kTextLength units of a text others wrote, and "…" after a cut one.
  static QString text(const QString& text);
  // A name as it goes into a text of the program's ("%1 回复 %2", "name: message"): without controls and set apart
  // (U+2068 … U+2069), so that letters written right to left stay within it and move nothing around it. Empty
  // stays empty.
  static QString isolated(const QString& name);
  // At most `length` units, cut at a character's boundary.
  static QString cut(const QString& text, qsizetype length);
};

#pragma once
// Types into the first responder as the keyboard does: one character (grapheme) at a time, so that an emoji
// arrives whole; "\n" is the return key and "\b" the delete key. compose() plays an input method: marked
// text for each keystroke, then the chosen characters replace it.

#include <QString>
#include <QStringList>

class KeyboardDriver {
public:
  KeyboardDriver() = delete;

  // False when nothing is first responder.
  static bool type(const QString& text);
  static bool pressReturn() { return type(QStringLiteral("\n")); }
  // Marked text through `keystrokes` (e.g. "n", "ni", "nih", "niha", "nihao"), then `committed` replaces it.
  // An empty `committed` leaves the composition open.
  static bool compose(const QStringList& keystrokes, const QString& committed);
};

#pragma once

#include <QByteArray>

// One UTF-16 unit outside the surrogates, appended as UTF-8: the frames are written and read a unit at a time,
// so neither side builds a UTF-8 copy of a whole text first.
inline void appendUtf8Unit(QByteArray& text, char16_t unit) {
  if (unit < 0x80) {
    text += char(unit);
  } else if (unit < 0x800) {
    text += char(0xC0 | (unit >> 6));
    text += char(0x80 | (unit & 0x3F));
  } else {
    text += char(0xE0 | (unit >> 12));
    text += char(0x80 | ((unit >> 6) & 0x3F));
    text += char(0x80 | (unit & 0x3F));
  }
}

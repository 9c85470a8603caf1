#pragma once

#include <QByteArray>

// One UTF-16 unit outside the surrogates, written as UTF-8 at `out` (at most three bytes); answers the end. The
// frames are written and read a unit at a time, so neither side builds a UTF-8 copy of a whole text first.
inline char* writeUtf8Unit(char* out, char16_t unit) {
  if (unit < 0x80) {
    *out++ = char(unit);
  } else if (unit < 0x800) {
    *out++ = char(0xC0 | (unit >> 6));
    *out++ = char(0x80 | (unit & 0x3F));
  } else {
    *out++ = char(0xE0 | (unit >> 12));
    *out++ = char(0x80 | ((unit >> 6) & 0x3F));
    *out++ = char(0x80 | (unit & 0x3F));
  }
  return out;
}

// The same, appended.
inline void appendUtf8Unit(QByteArray& text, char16_t unit) {
  char written[3];
  text.append(written, writeUtf8Unit(written, unit) - written);
}

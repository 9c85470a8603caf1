#pragma once
// A range of UTF-16 units, the phone's NSRange: text views and text field delegates speak in these.

#include <QtGlobal>

struct NSRange {
  qsizetype location = 0;
  qsizetype length = 0;

  qsizetype end() const { return location + length; }
  bool operator==(const NSRange&) const = default;
};

inline NSRange NSMakeRange(qsizetype location, qsizetype length) { return NSRange{location, length}; }

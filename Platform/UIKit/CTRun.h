#pragma once
// One glyph run of a laid-out line: a stretch of the line whose attributes (custom ones included) are all equal.
// Its string range is in UTF-16 units of the whole string; ascent and descent are its font's (a run delegate's
// for a placeholder, the descent as the delegate gives it); the width is its typographic advance in the line.

#include "NSAttributedString.h"
#include "NSRange.h"

class CTRun {
public:
  struct Metrics {
    double width = 0;
    double ascent = 0;
    double descent = 0;
    double leading = 0;
  };

  CTRun(NSRange stringRange, NSTextAttributes attributes, Metrics metrics)
      : stringRange_(stringRange), attributes_(std::move(attributes)), metrics_(metrics) {}

  NSRange stringRange() const { return stringRange_; }
  const NSTextAttributes& attributes() const { return attributes_; }
  double typographicWidth() const { return metrics_.width; }
  double ascent() const { return metrics_.ascent; }
  double descent() const { return metrics_.descent; }
  double leading() const { return metrics_.leading; }

private:
  NSRange stringRange_;
  NSTextAttributes attributes_;
  Metrics metrics_;
};

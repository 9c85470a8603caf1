#pragma once
// One glyph run of a laid-out line: a stretch of the line whose attributes (custom ones included) are all equal.
// Its string range is in UTF-16 units of the whole string; ascent and descent are its font's (a run delegate's
// for a placeholder, the descent as the delegate gives it); the width is its typographic advance in the line.

#include "NSAttributedString.h"
#include "NSRange.h"

#include <memory>

class CTRun {
public:
  struct Metrics {
    double width = 0;
    double ascent = 0;
    double descent = 0;
    double leading = 0;
  };

  // `attributes` is shared with the string the run was laid out from, which it keeps alive.
  CTRun(NSRange stringRange, std::shared_ptr<const NSTextAttributes> attributes, Metrics metrics, double lineOffset)
      : stringRange_(stringRange), attributes_(std::move(attributes)), metrics_(metrics), lineOffset_(lineOffset) {}

  NSRange stringRange() const { return stringRange_; }
  const NSTextAttributes& attributes() const { return *attributes_; }
  double typographicWidth() const { return metrics_.width; }
  double ascent() const { return metrics_.ascent; }
  double descent() const { return metrics_.descent; }
  double leading() const { return metrics_.leading; }
  // Where the run starts from its line's origin: its line's offset for the run's first index.
  double lineOffset() const { return lineOffset_; }

private:
  NSRange stringRange_;
  std::shared_ptr<const NSTextAttributes> attributes_;
  Metrics metrics_;
  double lineOffset_ = 0;
};

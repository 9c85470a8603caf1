#pragma once
// Paragraph settings of attributed text and labels: alignment, line breaking and truncation, line spacing.

enum class NSTextAlignment { Left, Center, Right, Justified, Natural };

enum class NSLineBreakMode {
  ByWordWrapping,
  ByCharWrapping,
  ByClipping,
  ByTruncatingHead,
  ByTruncatingTail,
  ByTruncatingMiddle,
};

struct NSParagraphStyle {
  // Extra space between lines, in points.
  double lineSpacing = 0;
  double paragraphSpacing = 0;
  NSTextAlignment alignment = NSTextAlignment::Natural;
  NSLineBreakMode lineBreakMode = NSLineBreakMode::ByWordWrapping;

  bool operator==(const NSParagraphStyle&) const = default;
};

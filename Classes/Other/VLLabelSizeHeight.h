#pragma once
// Text measuring and line-spaced text for the screens that size their labels by hand.

#include "UIKit/NSAttributedString.h"
#include "UIKit/UIGeometry.h"
#include "UIKit/UILabel.h"

class VLLabelSizeHeight : public UILabel {
public:
  using UILabel::UILabel;

  // The rectangle the text needs inside width x height, wrapped, with these attributes.
  static CGRect sizeWithTitle(const QString& title, CGFloat withTitleWidth, CGFloat withTitleHeight,
                              const NSTextAttributes& withAttributes);
  // The text with a paragraph style of that line spacing over its whole length.
  static NSMutableAttributedString lineSpacing(const QString& text, double withLineSpacing);
};

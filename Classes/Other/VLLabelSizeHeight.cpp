/*
 * Measures a text within a given box and builds a text with a chosen line spacing, keeping no
 * state.
 */
#include "VLLabelSizeHeight.h"

#include "UIKit/TextMeasure.h"

CGRect VLLabelSizeHeight::sizeWithTitle(const QString& title, CGFloat withTitleWidth, CGFloat withTitleHeight,
                                        const NSTextAttributes& withAttributes) {
  return TextMeasure::boundingRectWithSize(NSAttributedString(title, withAttributes),
                                           CGSize(withTitleWidth, withTitleHeight));
}

// Sets no font or colour. Measuring the result with sizeWithTitle needs the same paragraph style
// among the attributes, or the spacing is not counted.
NSMutableAttributedString VLLabelSizeHeight::lineSpacing(const QString& text, double withLineSpacing) {
  NSMutableAttributedString attributed(text);
  NSParagraphStyle style;
  style.lineSpacing = withLineSpacing;
  NSTextAttributes attributes;
  attributes.paragraphStyle = style;
  attributed.addAttributes(attributes, 0, attributed.length());
  return attributed;
}

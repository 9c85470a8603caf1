/*
 * Checks the geometry and styling of four small controls without a screen: a label with vertical
 * alignment, text measuring helpers, a button and a padded text field. Expected positions are
 * derived from sizes measured in the test or from a plain UITextField beside the control, so they
 * do not depend on font metrics.
 */
#include "Other/UITopLable.h"
#include "Other/VLCustomButton.h"
#include "Other/VLLabelSizeHeight.h"
#include "Other/VLVorlaTextFieldView.h"

#include "UIKit/UIImage.h"
#include "UIKit/UITextField.h"

#include <gtest/gtest.h>

TEST(UITopLable, PlacesTheTextRectByAlignment) {
  auto label = std::make_shared<UITopLable>(CGRect(0, 0, 200, 100));
  label->setText("校园");
  const CGRect bounds = label->bounds();
  const double textHeight = label->textRectForBounds(bounds, 1).height();
  ASSERT_GT(textHeight, 0);
  ASSERT_LT(textHeight, 100);
  // With text 20 points high in the 100-point box the tops would be 0, 40 and 80. The value 7
  // names no alignment and falls back to the middle.
  const std::pair<int, double> cases[] = {
      {0, 0}, {1, (100 - textHeight) / 2}, {2, 100 - textHeight}, {7, (100 - textHeight) / 2}};
  for (const auto& [alignment, y] : cases) {
    label->setVerticalAlignment(alignment);
    EXPECT_DOUBLE_EQ(label->textRectForBounds(bounds, 1).y(), y) << alignment;
  }
}

TEST(VLLabelSizeHeight, MeasuresWrappedTextAndSpacesLines) {
  NSTextAttributes attributes;
  attributes.font = UIFont::systemFontOfSize(15);
  const CGRect oneLine = VLLabelSizeHeight::sizeWithTitle("一", 100, 300, attributes);
  // The same character forty times: at 15 points about six fit into a width of 100, which makes
  // about seven lines, comfortably more than three times one line.
  const CGRect wrapped = VLLabelSizeHeight::sizeWithTitle(QString(40, QChar(0x4e00)), 100, 300, attributes);
  EXPECT_GT(wrapped.height(), oneLine.height() * 3);
  EXPECT_LE(wrapped.width(), 100);

  EXPECT_TRUE(VLLabelSizeHeight::lineSpacing("", 5).isEmpty());
  const auto spaced = VLLabelSizeHeight::lineSpacing("第一行\n第二行", 5);
  ASSERT_TRUE(spaced.paragraphStyle());
  EXPECT_DOUBLE_EQ(spaced.paragraphStyle()->lineSpacing, 5);
  // A single run means that the style covers the whole text, line break included, instead of being
  // split per line.
  EXPECT_EQ(spaced.runs().size(), 1u);
}

TEST(VLCustomButton, KeepsItsCreationCornerRadiusAndStylesOnRequest) {
  auto button = std::make_shared<VLCustomButton>(CGRect(0, 0, 200, 40));
  EXPECT_DOUBLE_EQ(button->layer().cornerRadius(), 8);
  // Doubling the height would show up in a radius that was worked out again on layout, so an
  // unchanged 8 proves it is set at creation.
  button->setFrame(CGRect(0, 0, 200, 80));
  EXPECT_DOUBLE_EQ(button->layer().cornerRadius(), 8);

  // No image is given, and the button must then have neither an image nor shifted image insets.
  button->setButtonWithBackgroundColor(Qt::red, "登录", 1, Qt::white, std::nullopt, "");
  EXPECT_FALSE(button->imageForState(UIControlState::Normal));
  EXPECT_EQ(button->imageEdgeInsets(), UIEdgeInsets());
  EXPECT_EQ(button->titleForState(UIControlState::Normal), "登录");

  QImage pixels(60, 60, QImage::Format_ARGB32);
  pixels.fill(Qt::green);
  // A square source becomes 20 by 30: the result takes the exact size asked for and does not keep
  // the proportions.
  const auto scaled = VLCustomButton::scaleFromImage(UIImage::imageWithQImage(pixels), CGSize(20, 30));
  EXPECT_EQ(scaled->qImage().size(), QSize(20, 30));
}

TEST(VLVorlaTextFieldView, DrawsAndEditsTenPointsFurtherRight) {
  const CGRect frame(0, 0, 200, 40);
  auto plain = std::make_shared<UITextField>(frame);
  auto field = std::make_shared<VLVorlaTextFieldView>(frame);
  const CGRect plainText = plain->textRectForBounds(plain->bounds());
  const CGRect fieldText = field->textRectForBounds(field->bounds());
  EXPECT_DOUBLE_EQ(fieldText.x(), plainText.x() + 10);
  // The width is unchanged while the left edge moves by 10, so the right edge moves by 10 as well;
  // the text is shifted, not narrowed.
  EXPECT_DOUBLE_EQ(fieldText.width(), plainText.width());
  EXPECT_DOUBLE_EQ(field->editingRectForBounds(field->bounds()).x(),
                   plain->editingRectForBounds(plain->bounds()).x() + 10);

  field->setTextFieldWithTag(3, "身高", false, UIKeyboardType::NumberPad, NSTextAlignment::Center, 4, Qt::gray, 1,
                             Qt::black, UIFont::systemFontOfSize(14));
  EXPECT_EQ(field->tag(), 3);
  EXPECT_EQ(field->placeholder(), "身高");
  EXPECT_DOUBLE_EQ(field->layer().cornerRadius(), 4);
}

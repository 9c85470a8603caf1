/*
 * Checks text lengths counted in composed characters, as a reader sees them, against the UTF-16
 * units a QString stores. One case counts whole strings; the other turns a number of leading
 * characters into the units they take.
 */
#include "Foundation/StringMetrics.h"

#include <gtest/gtest.h>

namespace {

TEST(StringMetrics, CountsComposedCharacters) {
  struct Case {
    QString text;
    qsizetype utf16;
    qsizetype composed;
  };
  const Case cases[] = {
      {QString(), 0, 0},
      {"abc", 3, 3},
      {"中文评论", 4, 4},
      {"😀", 2, 1},                             // surrogate pair
      {"👍🏽", 4, 1},                      // emoji with skin tone
      {"👨‍👩‍👧", 8, 1},            // joined family
      {QString::fromUtf16(u"e\u0301"), 2, 1},  // combining accent
      {"🇨🇳", 4, 1},                            // flag
      {"a😀b\r\n", 6, 4},                       // CR LF counts once
  };
  for (const Case& c : cases) {
    // Checks the sample first, so a literal changed by an editor fails here and not as a wrong
    // count.
    EXPECT_EQ(c.text.size(), c.utf16) << qPrintable(c.text);
    EXPECT_EQ(StringMetrics::composedCharacterCount(c.text), c.composed) << qPrintable(c.text);
  }
}

TEST(StringMetrics, LengthOfLeadingComposedCharacters) {
  const QString text = "a😀👍🏽b";
  EXPECT_EQ(StringMetrics::lengthOfComposedCharacters(text, 0), 0);
  EXPECT_EQ(StringMetrics::lengthOfComposedCharacters(text, 2), 3);
  // 1 + 2 + 4 = 7 units for three characters. A count past the end, as below, gives the whole
  // length.
  EXPECT_EQ(StringMetrics::lengthOfComposedCharacters(text, 3), 7);
  EXPECT_EQ(StringMetrics::lengthOfComposedCharacters(text, 10), text.size());
}

}  // namespace

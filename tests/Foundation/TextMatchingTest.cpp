#include "Foundation/TextMatching.h"

#include <gtest/gtest.h>

namespace {

TEST(TextMatching, TranslatesICUEscapesOnly) {
  EXPECT_EQ(TextMatching::translatePattern("[\\u4e00-\\u9fa5]"), "[\\x{4e00}-\\x{9fa5}]");
  // The digits are carried over as written, leading zeros included.
  EXPECT_EQ(TextMatching::translatePattern("\\U0001F600"), "\\x{0001F600}");
  // An escaped backslash followed by "u" is a literal "\" and "u", and an incomplete \u is left alone.
  EXPECT_EQ(TextMatching::translatePattern("\\\\u4e00"), "\\\\u4e00");
  EXPECT_EQ(TextMatching::translatePattern("\\u4e0"), "\\u4e0");
  EXPECT_EQ(TextMatching::translatePattern("\\d{8}$"), "\\d{8}$");
}

// The whole text must match even without anchors: "abc" fails on "xabcx". "a|ab" must accept "ab",
// so stopping at the first alternative that fits is not enough. A pattern that does not compile
// matches nothing.
TEST(TextMatching, MatchesIsAWholeStringTest) {
  struct Case {
    const char* pattern;
    QString text;
    bool matches;
  };
  const char* chineseName = "^[\\u4e00-\\u9fa5]{2,8}$";
  const char* nickname = "(^[a-zA-Z0-9_一-龥]+$)";
  // Inside the negated class \D rules out non-digits, so after 15 comes a digit other than 4.
  // Three digits and then eight make exactly 11; 10 or 12 fail.
  const char* mobile = "^((13[0-9])|(15[^4,\\D])|(18[0,0-9]))\\d{8}$";
  const Case cases[] = {
      {chineseName, "张三", true},
      {chineseName, "张", false},
      {chineseName, "张三abc", false},
      {chineseName, "欧阳娜娜娜娜娜娜娜", false},
      {nickname, "vorla_用户1", true},
      {nickname, "", false},
      {nickname, "a b", false},
      {nickname, "表情😀", false},
      {mobile, "13812345678", true},
      {mobile, "15412345678", false},
      {mobile, "1381234567", false},
      {mobile, "138123456789", false},
      {"abc", "xabcx", false},
      {"a|ab", "ab", true},
      {"[", "[", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextMatching::evaluateMatches(c.text, QString::fromUtf8(c.pattern)), c.matches)
        << c.pattern << " / " << qPrintable(c.text);
  }
}

TEST(TextMatching, FindsAllMatchesWithUTF16Ranges) {
  const auto mention = TextMatching::regularExpression("(@[\\u4e00-\\u9fa5_a-zA-Z0-9]+)", true);
  ASSERT_TRUE(mention.has_value());
  const QString text = "😀@张三，hi @Li_2 @";
  const auto matches = TextMatching::matchesInString(*mention, text);
  ASSERT_EQ(matches.size(), 2);
  // The emoji takes units 0 and 1, so the mention starts at 2; the full-width comma lies outside
  // the class and ends it. The lone "@" at the end has no name and gives no match.
  EXPECT_EQ(matches[0].range(), (TextRange{2, 3}));
  EXPECT_EQ(matches[0].ranges.value(1), (TextRange{2, 3}));
  EXPECT_EQ(matches[1].range(), (TextRange{9, 5}));

  const auto topic = TextMatching::regularExpression("(#([^#]+)#)");
  ASSERT_TRUE(topic.has_value());
  const auto topics = TextMatching::matchesInString(*topic, "#a##b#");
  ASSERT_EQ(topics.size(), 2);
  // The first topic covers units 0 to 2, so the second starts at 3 and its inner group at 4.
  EXPECT_EQ(topics[1].range(), (TextRange{3, 3}));
  EXPECT_EQ(topics[1].ranges.value(2), (TextRange{4, 1}));
  // The middle "#" is used up as the first topic's end and cannot open another.
  EXPECT_EQ(TextMatching::matchesInString(*topic, "#a#b#").size(), 1);

  // A group that took no part reads as not found.
  const auto optional = TextMatching::regularExpression("a(b)?");
  EXPECT_EQ(TextMatching::matchesInString(*optional, "a").value(0).ranges.value(1), TextRange{});
  EXPECT_FALSE(TextMatching::regularExpression("(@[").has_value());
}

TEST(TextMatching, DigitClassesAreUnicodeLikeICU) {
  // These are the Arabic-Indic digits one and two.
  EXPECT_TRUE(TextMatching::evaluateMatches(QString::fromUtf16(u"\u0661\u0662"), "\\d+"));
  // Case counts unless the second argument of regularExpression is true, and then letters beyond
  // ASCII are folded too.
  EXPECT_TRUE(TextMatching::evaluateMatches("ÄÖ", "[a-zä-ö]+") == false);
  EXPECT_TRUE(TextMatching::regularExpression("äö", true)->match("ÄÖ").hasMatch());
}

TEST(TextMatching, ContainsIgnoringCase) {
  EXPECT_TRUE(TextMatching::containsCaseInsensitive("IELTS 雅思", "ielts"));
  EXPECT_TRUE(TextMatching::containsCaseInsensitive("Zhang San", "g s"));
  EXPECT_TRUE(TextMatching::containsCaseInsensitive("雅思", "雅思"));
  EXPECT_FALSE(TextMatching::containsCaseInsensitive("雅思", "托福"));
  // An empty search text is found nowhere, whereas QString::contains would report it as found.
  EXPECT_FALSE(TextMatching::containsCaseInsensitive("雅思", ""));
  EXPECT_FALSE(TextMatching::containsCaseInsensitive("", "a"));
}

TEST(TextMatching, NumericComparison) {
  struct Case {
    const char* left;
    const char* right;
    int result;
  };
  // Runs of digits compare by value: 2 is below 10, and "007" equals "7". After equal beginnings,
  // the text that ends first sorts first.
  const Case cases[] = {
      {"file2", "file10", -1}, {"8.0", "10.3", -1}, {"9.3.5", "8.0", 1},     {"7.0", "7.0", 0},
      {"7.0", "7.0.1", -1},    {"007", "7", 0},     {"a", "b", -1},          {"", "", 0},
      {"", "1", -1},           {"10", "9a", 1},     {"x12y3", "x12y20", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextMatching::compareNumeric(c.left, c.right), c.result) << c.left << " vs " << c.right;
    // Swapping the sides must flip the sign, or sorting with this comparison would be
    // inconsistent.
    EXPECT_EQ(TextMatching::compareNumeric(c.right, c.left), -c.result) << c.right << " vs " << c.left;
  }
}

}  // namespace

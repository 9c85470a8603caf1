/*
 * Runs the link, topic, mention and emoji finders over short strings and checks which runs they
 * return and what they leave in the string. A finder takes a mutable string, returns runs with
 * their text and range, and stamps them onto the characters they cover, so finders applied one
 * after another to the same string can overwrite earlier stamps. The emoji finder also shortens
 * the string, so its ranges refer to the text after replacement. Ranges count UTF-16 units, as
 * QString does.
 */
#include "Community/Feeds/TaviMutiTextRunClickUser.h"
#include "Community/Feeds/TaviMutiTextRunEmoji.h"
#include "Community/Feeds/TaviMutiTextRunTopic.h"
#include "Community/Feeds/TaviMutiTextRunURL.h"

#include <gtest/gtest.h>

namespace {

// Holds only text and range, so that a list of runs can be compared with a table of expected
// values by `==`, in order and in number.
struct Found {
  QString text;
  qsizetype location;
  qsizetype length;
  bool operator==(const Found&) const = default;
};

std::vector<Found> found(const TaviMutiTextRunList& runs) {
  std::vector<Found> all;
  for (const auto& run : runs) all.push_back({run->text(), run->range().location, run->range().length});
  return all;
}

const UIFont kRunFont = UIFont::systemFontOfSize(15);
const QColor kRunBlue(0x4A, 0x90, 0xE2);

TEST(TaviMutiTextRun, MentionsAndTopicsBecomeRunsOnlyWhereTheyEqualACheckWord) {
  struct Case {
    const char* name;
    QString text;
    QStringList checkWords;
    std::vector<Found> users;
    std::vector<Found> topics;
  };
  // A candidate runs on through letters and must then equal a check word in full: "@张三abc" matches
  // nothing, while a comma or a space ends "@张三" after 3 units. In "#a#b#" the first topic uses up
  // the mark at 2, leaving "b#" without an opening mark; "#a##b#" has enough marks for topics at 0
  // and 3.
  const Case cases[] = {
      {"empty text", "", {"@张三", "#校园#"}, {}, {}},
      {"one mention", "@张三", {"@张三"}, {{"@张三", 0, 3}}, {}},
      {"twice", "@张三 和 @张三", {"@张三"}, {{"@张三", 0, 3}, {"@张三", 6, 3}}, {}},
      {"letters after the name", "@张三abc", {"@张三"}, {}, {}},
      {"full-width comma ends it", "@张三，你好", {"@张三"}, {{"@张三", 0, 3}}, {}},
      {"absent check word", "@李四", {"@张三"}, {}, {}},
      {"equal only ignoring case", "@Bob", {"@bob"}, {}, {}},
      {"no check words", "@张三 #校园#", {}, {}, {}},
      {"topic twice", "#校园# 在 #校园#", {"#校园#"}, {}, {{"#校园#", 0, 4}, {"#校园#", 7, 4}}},
      {"adjacent topics", "#a##b#", {"#a#", "#b#"}, {}, {{"#a#", 0, 3}, {"#b#", 3, 3}}},
      {"shared mark", "#a#b#", {"#a#", "#b#"}, {}, {{"#a#", 0, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSMutableAttributedString string(c.text);
    // Both finders work on one string. They stamp it without changing its text, so the ranges
    // found second still fit the original.
    EXPECT_EQ(found(TaviMutiTextRunClickUser::runsWithAttributedString(string, kRunFont, kRunBlue, c.checkWords)), c.users);
    EXPECT_EQ(found(TaviMutiTextRunTopic::runsWithAttributedString(string, kRunFont, kRunBlue, c.checkWords)), c.topics);
  }
}

TEST(TaviMutiTextRun, LinksAreFoundInAnyCase) {
  struct Case {
    QString text;
    std::vector<Found> links;
  };
  const Case cases[] = {
      {"", {}},
      {"看 http://example.com/a 吧", {{"http://example.com/a", 2, 20}}},
      {"HTTP://EXAMPLE.COM", {{"HTTP://EXAMPLE.COM", 0, 18}}},
      {"WWW.example.org/x?y=1", {{"WWW.example.org/x?y=1", 0, 21}}},
      {"ftp://files.example.net:21/a b", {{"ftp://files.example.net:21/a", 0, 28}}},
      {"example.com 没有开头", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    NSMutableAttributedString string(c.text);
    EXPECT_EQ(found(TaviMutiTextRunURL::runsWithAttributedString(string, kRunFont, kRunBlue)), c.links);
  }
}

TEST(TaviMutiTextRun, ARunStampsItselfItsColourAndFontOverItsRange) {
  NSMutableAttributedString string(QStringLiteral("你好 @张三 再见"));
  const auto runs = TaviMutiTextRunClickUser::runsWithAttributedString(string, kRunFont, kRunBlue, {"@张三"});
  ASSERT_EQ(runs.size(), 1u);
  // "你好 " takes units 0 to 2, so the mention covers 3 to 5. Comparing with `inside` at every index
  // also catches a stamp that spills over either end.
  for (qint64 i = 0; i < string.length(); ++i) {
    const bool inside = i >= 3 && i < 6;
    EXPECT_EQ(TaviMutiTextRun::runAt(string, i) == runs.front(), inside) << i;
    EXPECT_EQ(string.attributesAtIndex(i).foregroundColor == kRunBlue, inside) << i;
  }
  // An empty range on an empty string must not leave an attribute run behind.
  NSMutableAttributedString empty;
  auto run = std::make_shared<TaviMutiTextRunTopic>();
  run->decorateToAttributedString(empty, NSMakeRange(0, 0));
  EXPECT_TRUE(empty.runs().empty());
}

TEST(TaviMutiTextRun, ANewRunHasTheDefaultsAndKeepsThemForMissingArguments) {
  // Font and colour are left out, so the defaults checked below apply, while the range is taken as
  // given.
  const TaviMutiTextRunURL run(QStringLiteral("www.a.com"), std::nullopt, std::nullopt, NSMakeRange(2, 9));
  EXPECT_EQ(run.font(), UIFont::systemFontOfSize(15));
  EXPECT_EQ(run.textColor(), QColor(0, 122, 255));
  EXPECT_FALSE(run.isDrawSelf());
  EXPECT_EQ(run.range(), NSMakeRange(2, 9));
}

TEST(TaviMutiTextRun, LaterKindsOwnOverlappingCharacters) {
  // Units 0 to 4 hold the topic, with a mention at 1 to 3 inside it. The link starts at 6, and the
  // second mention covers 16 to 18, after the slash.
  NSMutableAttributedString string(QStringLiteral("#@张三# www.a.com/@张三"));
  const QStringList words{"#@张三#", "@张三"};
  // The order of the three searches matters, as a later one takes over shared characters. Unit 2
  // is stamped by the topic first and by the mention last, so the mention keeps it.
  const auto links = TaviMutiTextRunURL::runsWithAttributedString(string, kRunFont, kRunBlue);
  const auto topics = TaviMutiTextRunTopic::runsWithAttributedString(string, kRunFont, kRunBlue, words);
  const auto users = TaviMutiTextRunClickUser::runsWithAttributedString(string, kRunFont, kRunBlue, words);
  ASSERT_EQ(links.size(), 1u);
  ASSERT_EQ(topics.size(), 1u);
  ASSERT_EQ(users.size(), 2u);
  EXPECT_EQ(TaviMutiTextRun::runAt(string, 0), topics.front());
  EXPECT_EQ(TaviMutiTextRun::runAt(string, 2), users.front());
  EXPECT_EQ(TaviMutiTextRun::runAt(string, 6), links.front());
  EXPECT_EQ(TaviMutiTextRun::runAt(string, 17), users.back());
}

TEST(TaviMutiTextRun, EmojiTokensBecomePlaceholdersThatTheirRunsDraw) {
  struct Case {
    QString text;
    QString after;
    std::vector<Found> emoji;
  };
  // A known token becomes one character, so in "[smile][cry]" the second run starts at 1 and not
  // at 7. Unknown and unclosed tokens stay as typed, and in "[[cry]" the stray bracket remains and
  // pushes the run to 1.
  const Case cases[] = {
      {"", "", {}},
      {"[smile][cry]", "  ", {{"[smile]", 0, 1}, {"[cry]", 1, 1}}},
      {"好[hei]呀", "好 呀", {{"[hei]", 1, 1}}},
      {"结尾 [smile", "结尾 [smile", {}},
      {"[foo] 不变", "[foo] 不变", {}},
      {"[[cry]", "[ ", {{"[cry]", 1, 1}}},
      {"[smile]", " ", {{"[smile]", 0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    NSMutableAttributedString string(c.text);
    const auto runs = TaviMutiTextRunEmoji::runsForAttributedString(string);
    EXPECT_EQ(string.string(), c.after);
    EXPECT_EQ(found(runs), c.emoji);
    for (const auto& run : runs) {
      EXPECT_TRUE(run->isDrawSelf());
      // The transparent colour hides the placeholder's own glyph, and the run delegate reserves
      // the room in the line for the picture that the run draws.
      const NSTextAttributes attributes = string.attributesAtIndex(run->range().location);
      ASSERT_TRUE(attributes.runDelegate);
      EXPECT_EQ(attributes.foregroundColor, QColor(Qt::transparent));
      const UIFont system15 = UIFont::systemFontOfSize(15);
      EXPECT_DOUBLE_EQ(attributes.runDelegate->width(), system15.ascender() - system15.descender());
      EXPECT_DOUBLE_EQ(attributes.runDelegate->descent(), system15.descender());
    }
  }
  EXPECT_EQ(TaviMutiTextRunEmoji::emojiStringArray(), (QStringList{"[smile]", "[cry]", "[hei]"}));
}

TEST(TaviMutiTextRun, AnEmojiRunDrawsItsBundlePictureUpright) {
  QImage canvas(40, 40, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::white);
  QPainter painter(&canvas);
  // Turns the y axis upwards, as in the frame's coordinates. A point (x, y) lands on pixel row 40
  // - y, so the unknown token's rectangle, centred on (4, 4), is checked at pixel (4, 36).
  painter.translate(0, 40);
  painter.scale(1, -1);
  TaviMutiTextRunEmoji smile(QStringLiteral("[smile]"), std::nullopt, std::nullopt, NSMakeRange(0, 1));
  smile.drawRunWithRect(painter, CGRect(10, 10, 20, 20));
  TaviMutiTextRunEmoji unknown(QStringLiteral("[foo]"), std::nullopt, std::nullopt, NSMakeRange(0, 1));
  unknown.drawRunWithRect(painter, CGRect(0, 0, 8, 8));
  painter.end();
  EXPECT_NE(canvas.pixelColor(20, 20), QColor(Qt::white));   // the face, in the rectangle
  EXPECT_EQ(canvas.pixelColor(4, 36), QColor(Qt::white));    // nothing for an unknown token
  EXPECT_EQ(canvas.pixelColor(2, 2), QColor(Qt::white));
}

}  // namespace

/*
 * Feeds text, error and time helpers with tables of inputs, concentrating on limits and malformed
 * values. Bad input is answered with a plain result, white or an empty string, and not with an
 * error.
 */
#include "Other/TaviRelativeTimeString.h"
#include "Other/TaviTools.h"

#include "Foundation/DateFormatter.h"

#include <gtest/gtest.h>

TEST(TaviTools, ColourFromHexText) {
  // Surrounding whitespace and a leading # are dropped, and any length other than six digits gives
  // white. "GG0000" has the right length, so it is parsed, and its unreadable pair counts as zero,
  // giving black.
  const std::pair<const char*, QColor> cases[] = {
      {"  #4a90e2\n", QColor(74, 144, 226)},
      {"4A90E2", QColor(74, 144, 226)},
      {"#4a90e", Qt::white},
      {"", Qt::white},
      {"FFFFFF", Qt::white},
      {"0F56D0", QColor(15, 86, 208)},
      {"GG0000", QColor(0, 0, 0)},
      {"#4a90e2ff", Qt::white},
  };
  for (const auto& [text, colour] : cases) EXPECT_EQ(TaviTools::colorWithHexString(text).rgb(), colour.rgb()) << text;
}

TEST(TaviTools, LengthInVisibleCharactersAndErrors) {
  EXPECT_EQ(TaviTools::getStringLengthWithString(""), 0);
  // The thumb and its skin tone are two code points but one visible character, so the count is 3
  // although the string holds 8 UTF-16 units.
  EXPECT_EQ(TaviTools::getStringLengthWithString(QString::fromUtf8("😀👍🏽🎉")), 3);
  EXPECT_EQ(TaviTools::getStringLengthWithString(QString::fromUtf8("e\u0301中")), 2);

  const NSError plain = TaviTools::errorWithDomain("community", 7, "");
  EXPECT_EQ(plain.code(), 7);
  EXPECT_TRUE(plain.userInfo().isEmpty());
  EXPECT_EQ(TaviTools::errorWithDomain("community", 8, "原因").userInfo().value("NSLocalizedFailureReason"), "原因");
}

TEST(TaviRelativeTimeString, Boundaries) {
  const QDateTime now = DateFormatter::now();
  auto ago = [&](qint64 seconds) {
    return TaviRelativeTimeString(DateFormatter("yyyy-MM-dd HH:mm:ss").stringFromDate(now.addSecs(-seconds)));
  };
  // Days go by elapsed hours and not by the calendar: 23 h 59 min is still "23 hours", and 47 h is
  // still yesterday. Times in the future count as zero seconds. The hour texts end with a space.
  const std::pair<qint64, const char*> cases[] = {
      {59, "59秒前"},
      {60, "1分钟前"},
      {3599, "59分钟前"},
      {3600, "1小时前 "},
      {23 * 3600 + 3540, "23小时前 "},
      {24 * 3600, "昨天"},
      {47 * 3600, "昨天"},
      {48 * 3600, "前天"},
      {-30, "0秒前"},
      {0, "0秒前"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(ago(seconds), QString::fromUtf8(text)) << seconds;
  EXPECT_EQ(ago(72 * 3600), DateFormatter("MM-dd HH:mm").stringFromDate(now.addSecs(-72 * 3600)));
  EXPECT_EQ(ago(400 * 24 * 3600), DateFormatter("yyyy-MM-dd HH:mm").stringFromDate(now.addSecs(-400 * 24 * 3600)));
  EXPECT_EQ(TaviRelativeTimeString(QVariant(12)), "");
  EXPECT_EQ(TaviRelativeTimeString(QVariant("2026/03/02")), "");
  EXPECT_EQ(TaviRelativeTimeString(QVariant()), "");
}

/*
 * Checks two ways of percent-escaping text for a URL and the decoding that reverses both. One
 * takes a whole URL and keeps the characters that separate its parts; the other takes a single
 * path segment and escapes separators too. Malformed escapes decode to a null string.
 */
#include "Foundation/URLCoding.h"

#include <gtest/gtest.h>

namespace {

TEST(URLCoding, WholeURLKeepsItsShapeAndEscapesTheRest) {
  const QString url = "http://127.0.0.1:8080/vorlaversion1/version1_3/page/search/新 闻?a=1&b=2#top";
  EXPECT_EQ(URLCoding::stringByAddingPercentEscapes(url),
            "http://127.0.0.1:8080/vorlaversion1/version1_3/page/search/%E6%96%B0%20%E9%97%BB?a=1&b=2#top");
  // The percent sign itself is escaped, or decoding could not give the text back.
  EXPECT_EQ(URLCoding::stringByAddingPercentEscapes("100% \"ok\" <a> {b} [c] |\\^`"),
            "100%25%20%22ok%22%20%3Ca%3E%20%7Bb%7D%20%5Bc%5D%20%7C%5C%5E%60");
  EXPECT_EQ(URLCoding::stringByAddingPercentEscapes("-_.!~*'();/?:@&=+$,"), "-_.!~*'();/?:@&=+$,");
  EXPECT_EQ(URLCoding::stringByAddingPercentEscapes("😀"), "%F0%9F%98%80");
}

TEST(URLCoding, PathSegmentCannotChangeTheURLsShape) {
  struct Case {
    const char* text;
    const char* segment;
  };
  // A segment that is exactly "." or ".." would be read as a step in the path, so its dots are
  // escaped. In "../x" the escaped slash already prevents that.
  for (const Case& c : {Case{"a/b?c#d;e 新", "a%2Fb%3Fc%23d%3Be%20%E6%96%B0"}, Case{".", "%2E"}, Case{"..", "%2E%2E"},
                        Case{"...", "..."}, Case{"../x", "..%2Fx"}, Case{"a.b", "a.b"}}) {
    EXPECT_EQ(URLCoding::pathSegment(QString::fromUtf8(c.text)), QString::fromUtf8(c.segment)) << c.text;
  }
}

TEST(URLCoding, RoundTripsUserText) {
  for (const QString& text : {QString("你好"), QString("评论: 100% 好 & 赞 😀 é"), QString("a+b=c"), QString(".."), QString()}) {
    EXPECT_EQ(URLCoding::stringByRemovingPercentEncoding(URLCoding::stringByAddingPercentEscapes(text)), text);
    EXPECT_EQ(URLCoding::stringByRemovingPercentEncoding(URLCoding::pathSegment(text)), text);
  }
  EXPECT_EQ(URLCoding::stringByRemovingPercentEncoding("%E6%96%B0%e9%97%bb"), "新闻");
  // A plus stays a plus; it is not read as a space, as form decoding would.
  EXPECT_EQ(URLCoding::stringByRemovingPercentEncoding("plain 文本+"), "plain 文本+");
}

TEST(URLCoding, MalformedEscapesDecodeToNil) {
  // The first three are cut short or not hex. The others are proper escapes but not UTF-8: a
  // character lacking its last byte, a byte UTF-8 never uses, and an overlong slash.
  for (const char* bad : {"%", "abc%4", "%G1", "%E6%96", "%FF", "%C0%AF"}) {
    EXPECT_TRUE(URLCoding::stringByRemovingPercentEncoding(QString::fromLatin1(bad)).isNull()) << bad;
  }
}

}  // namespace

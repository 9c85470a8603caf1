/*
 * Checks how plain text and JSON values become numbers, texts and booleans, and how a reply body
 * is parsed. NumberText reads the number at the start of a text and holds integers at the limits
 * of their type, while the json functions give 0 for a number that does not fit. Null, absent and
 * wrongly typed values read as zero or empty, so callers need no type checks of their own.
 * JSON::parse reports an empty body apart from a malformed one.
 */
#include "Foundation/JSON.h"
#include "Foundation/NumberText.h"

#include <gtest/gtest.h>
#include <climits>
#include <cmath>

namespace {

// One text with the four readings expected of it. The readings are independent and need not agree
// with each other.
struct NumberCase {
  const char* text;
  int intValue;
  qint64 integerValue;
  double doubleValue;
  bool boolValue;
};

class NumberFromText : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberFromText, ReadsLikeThePhone) {
  const NumberCase& c = GetParam();
  const QString text = QString::fromUtf8(c.text);
  EXPECT_EQ(NumberText::intValue(text), c.intValue) << c.text;
  EXPECT_EQ(NumberText::integerValue(text), c.integerValue) << c.text;
  EXPECT_DOUBLE_EQ(NumberText::doubleValue(text), c.doubleValue) << c.text;
  EXPECT_EQ(NumberText::boolValue(text), c.boolValue) << c.text;
  // A string inside a reply reads the same as the bare text where the number fits (JSONValues tests the rest).
  if (c.intValue != INT_MAX && c.intValue != INT_MIN) {
    // Texts held at INT_MAX or INT_MIN are left out, because jsonInt answers 0 where intValue
    // stops at the limit. "3000000000" is such a case.
    EXPECT_EQ(jsonInt(QJsonValue(text)), c.intValue) << c.text;
  }
  if (c.integerValue != LLONG_MAX) {
    // Only the 20-digit text reaches LLONG_MAX, and jsonInteger reads that one as 0.
    EXPECT_EQ(jsonInteger(QJsonValue(text)), c.integerValue) << c.text;
  }
}

// Integer readings stop at the first character that is not a digit, so "1.5e3x" is 1 as an integer
// but 1500 as a double. An exponent without digits is ignored, as in "2e". The boolean does not
// follow the double: "0.5" is false, while "yes" is true with a value of 0. A space after the sign
// ends the number, and full-width digits do not count as digits.
INSTANTIATE_TEST_SUITE_P(Cases, NumberFromText,
                         ::testing::Values(NumberCase{"12", 12, 12, 12.0, true},
                                           NumberCase{"12abc", 12, 12, 12.0, true}, NumberCase{"", 0, 0, 0.0, false},
                                           NumberCase{" 7", 7, 7, 7.0, true}, NumberCase{"\n\t 7", 7, 7, 7.0, true},
                                           NumberCase{"-3", -3, -3, -3.0, true}, NumberCase{"+4", 4, 4, 4.0, true},
                                           NumberCase{"3.9", 3, 3, 3.9, true}, NumberCase{"0.5", 0, 0, 0.5, false},
                                           NumberCase{"abc", 0, 0, 0.0, false}, NumberCase{"- 3", 0, 0, 0.0, false},
                                           NumberCase{"1.5e3x", 1, 1, 1500.0, true}, NumberCase{"2e", 2, 2, 2.0, true},
                                           NumberCase{".25", 0, 0, 0.25, false}, NumberCase{"007", 7, 7, 7.0, true},
                                           NumberCase{"yes", 0, 0, 0.0, true}, NumberCase{"true", 0, 0, 0.0, true},
                                           NumberCase{"NO", 0, 0, 0.0, false},
                                           NumberCase{"3000000000", INT_MAX, 3000000000LL, 3e9, true},
                                           NumberCase{"-3000000000", INT_MIN, -3000000000LL, -3e9, true},
                                           NumberCase{"99999999999999999999", INT_MAX, LLONG_MAX, 1e20, true},
                                           NumberCase{"１２", 0, 0, 0.0, false}));

TEST(NumberText, DoubleOutOfRangeSaturatesLikeStrtod) {
  // Too large a magnitude gives infinity with the sign kept, trailing text or not, and too small a
  // one gives zero.
  EXPECT_EQ(NumberText::doubleValue(u"1e400"), HUGE_VAL);
  EXPECT_EQ(NumberText::doubleValue(u"-1e400x"), -HUGE_VAL);
  EXPECT_EQ(NumberText::doubleValue(u"1e-400"), 0.0);
}

TEST(JSONValues, NullAndAbsentReadAsZeroEmptyAndNothing) {
  const QJsonObject reply{{"nothing", QJsonValue::Null}, {"list", QJsonValue::Null}};
  // The first key holds an explicit null and the second is not in the object at all; each reader
  // must treat them alike.
  for (const char* key : {"nothing", "missing"}) {
    EXPECT_EQ(jsonInt(reply, QString::fromLatin1(key)), 0);
    EXPECT_EQ(jsonInteger(reply, QString::fromLatin1(key)), 0);
    EXPECT_EQ(jsonDouble(reply, QString::fromLatin1(key)), 0.0);
    EXPECT_FALSE(jsonBool(reply, QString::fromLatin1(key)));
    EXPECT_TRUE(jsonString(reply, QString::fromLatin1(key)).isNull());
    EXPECT_TRUE(jsonArray(reply, QString::fromLatin1(key)).isEmpty());
    EXPECT_TRUE(jsonObject(reply, QString::fromLatin1(key)).isEmpty());
  }
  EXPECT_FALSE(jsonHasValue(reply.value("nothing")));
  EXPECT_FALSE(jsonHasValue(reply.value("missing")));
  // Zero is a value, so callers can tell it from null and absent, which jsonInt alone cannot do.
  EXPECT_TRUE(jsonHasValue(QJsonValue(0)));
}

TEST(JSONValues, NumbersAndTextsConvertBothWays) {
  // The value of "big" is 2^32 + 1, so cutting it to 32 bits would leave 1. It has to come back
  // whole from jsonInteger.
  const auto reply = JSON::parse(R"({"id": 12, "price": 1.5, "big": 4294967297, "neg": -3.9, "ok": true,
      "idText": "12", "huge": 1e20, "whole": 3.0, "list": [1], "dict": {"a": 1}})");
  ASSERT_TRUE(reply.ok());
  const QJsonObject o = reply.value.toObject();
  EXPECT_EQ(jsonString(o, u"id"), "12");
  EXPECT_EQ(jsonString(o, u"price"), "1.5");
  EXPECT_EQ(jsonString(o, u"whole"), "3");
  EXPECT_EQ(jsonString(o, u"huge"), "1e+20");
  // As a double this sum is slightly more than 0.3; the text is rounded and does not show the
  // stray digits.
  EXPECT_EQ(jsonString(QJsonValue(0.1 + 0.2)), "0.3");
  EXPECT_EQ(jsonString(QJsonValue(-2.5e-7)), "-2.5e-07");
  // A boolean turns into "1" as text, not "true".
  EXPECT_EQ(jsonString(o, u"ok"), "1");
  EXPECT_EQ(jsonString(o, u"idText"), "12");
  // A container is not turned into text. It gives a null string, as an absent key does.
  EXPECT_TRUE(jsonString(o, u"list").isNull());
  EXPECT_EQ(jsonInt(o, u"idText"), 12);
  EXPECT_EQ(jsonInt(o, u"price"), 1);
  // The fraction is cut toward zero, so -3.9 becomes -3 and not -4.
  EXPECT_EQ(jsonInt(o, u"neg"), -3);
  EXPECT_EQ(jsonInt(o, u"ok"), 1);
  EXPECT_EQ(jsonInteger(o, u"big"), 4294967297LL);
  EXPECT_TRUE(jsonBool(o, u"price"));
  EXPECT_EQ(jsonInt(o, u"list"), 0);
  EXPECT_EQ(jsonArray(o, u"list").size(), 1);
  EXPECT_EQ(jsonInt(jsonObject(o, u"dict"), u"a"), 1);
  // Asking for a list where there is a dictionary gives an empty list, so loops over the result
  // simply do nothing.
  EXPECT_TRUE(jsonArray(o, u"dict").isEmpty());
}

// A number that does not fit the type asked for is refused (0), never cut to its low bits or clamped into
// another value: as an id either would name another record.
TEST(JSONValues, NumbersThatDoNotFitAreRefused) {
  // The values sit on both sides of the 32-bit limits: -2147483648 still fits an int, -2147483649
  // gives 0. LLONG_MAX must come back exactly, which a detour through double would prevent by
  // rounding it up to 2^63.
  const struct {
    QJsonValue value;
    int asInt;
    qint64 asInteger;
  } cases[] = {
      {QJsonValue(4294967297LL), 0, 4294967297LL},
      {QJsonValue(QStringLiteral("4294967297")), 0, 4294967297LL},
      {QJsonValue(2147483647), 2147483647, 2147483647},
      {QJsonValue(-2147483648LL), INT_MIN, -2147483648LL},
      {QJsonValue(-2147483649LL), 0, -2147483649LL},
      {QJsonValue(QStringLiteral("-3000000000")), 0, -3000000000LL},
      {QJsonValue(LLONG_MAX), 0, LLONG_MAX},
      {QJsonValue(1e20), 0, 0},
      {QJsonValue(-1e20), 0, 0},
      {QJsonValue(QStringLiteral("99999999999999999999")), 0, 0},
      {QJsonValue(QStringLiteral("-99999999999999999999")), 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(jsonDescription(c.value).toStdString());
    EXPECT_EQ(jsonInt(c.value), c.asInt);
    EXPECT_EQ(jsonInteger(c.value), c.asInteger);
  }
}

TEST(JSONValues, DescriptionIsWhatFormattingWrites) {
  // An absent value and an explicit null are written differently here, although the typed readers
  // treat them alike.
  EXPECT_EQ(jsonDescription(QJsonValue(QJsonValue::Undefined)), "(null)");
  EXPECT_EQ(jsonDescription(QJsonValue(QJsonValue::Null)), "<null>");
  EXPECT_EQ(jsonDescription(QJsonValue("张三")), "张三");
  EXPECT_EQ(jsonDescription(QJsonValue(7)), "7");
  EXPECT_EQ(jsonDescription(QJsonValue(false)), "0");
  // Containers are written as compact JSON, without spaces.
  EXPECT_EQ(jsonDescription(QJsonArray{1, "a"}), R"([1,"a"])");
}

TEST(JSONParse, GivesAValueOrAClearFailure) {
  struct Case {
    QByteArray body;
    JSON::ParseStatus status;
  };
  // A single number, text or null is a valid reply. Whitespace alone counts as empty, and anything
  // left after the first complete value makes the body malformed, as in "1 2".
  const Case cases[] = {
      {R"({"a": [1, null]})", JSON::ParseStatus::Ok},
      {"[]", JSON::ParseStatus::Ok},
      {"12", JSON::ParseStatus::Ok},
      {"\"text\"", JSON::ParseStatus::Ok},
      {"null", JSON::ParseStatus::Ok},
      {"", JSON::ParseStatus::Empty},
      {" \r\n", JSON::ParseStatus::Empty},
      {"{\"a\": ", JSON::ParseStatus::Malformed},
      {"<html>502</html>", JSON::ParseStatus::Malformed},
      {"1 2", JSON::ParseStatus::Malformed},
      {"{} []", JSON::ParseStatus::Malformed},
      {"[1]]", JSON::ParseStatus::Malformed},
  };
  for (const Case& c : cases) {
    const auto result = JSON::parse(c.body);
    EXPECT_EQ(result.status, c.status) << c.body.constData();
    // The error text is empty exactly when parsing succeeded, so an empty body also comes with an
    // error.
    EXPECT_EQ(result.ok(), result.error.isEmpty()) << c.body.constData();
  }
  EXPECT_EQ(jsonInt(JSON::parse("12").value), 12);
  EXPECT_TRUE(JSON::parse("null").value.isNull());
  // A default QJsonValue is null, so the null element keeps its place in the list.
  EXPECT_EQ(jsonArray(JSON::parse(R"({"a": [1, null]})").value.toObject(), u"a").at(1), QJsonValue());
}

}  // namespace

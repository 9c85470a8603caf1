/*
 * Checks how integers are read from text and JSON fields within plus or minus 9007199254740991,
 * the range in which a double, and so a JSON number, holds each integer exactly. Input that is no
 * number and a number out of range are kept apart where a fallback is given: the first yields the
 * fallback, the second throws.
 */
#include "BoundedInteger.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

TEST(BoundedIntegerTest, TextReadsOnlyPlainDecimalsWithinTheRange) {
  const struct {
    const char* text;
    std::optional<qint64> value;
  } cases[] = {
      {"0", 0},
      {"-1", -1},
      {"007", 7},
      {"9007199254740991", BoundedInteger::kLimit},
      {"-9007199254740991", -BoundedInteger::kLimit},
      {"9007199254740992", std::nullopt},
      {"-9223372036854775808", std::nullopt},
      {"18446744073709551616", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"+5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"1e3", std::nullopt},
      {"\u0663", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Decoding as UTF-8 makes the last case a single Arabic-Indic digit, which Unicode counts as a
    // digit but the parser must refuse.
    EXPECT_EQ(BoundedInteger::fromText(QString::fromUtf8(c.text)), c.value);
  }
}

TEST(BoundedIntegerTest, BodyFieldsFallBackForNoNumberAndThrowForNumbersBeyond) {
  // The string "12" counts as no number here, so it falls back like null or a missing field; 1.5
  // is a number, so it throws instead.
  const QJsonObject body = QJsonDocument::fromJson(R"({"id": 12, "text": "12", "null": null, "fraction": 1.5,
      "huge": 1e300, "smallest": -9223372036854775808, "limit": 9007199254740991})")
                               .object();
  EXPECT_EQ(BoundedInteger::field(body, "id", -1), 12);
  EXPECT_EQ(BoundedInteger::field(body, "limit", -1), BoundedInteger::kLimit);
  for (const char* absent : {"text", "null", "missing"})
    EXPECT_EQ(BoundedInteger::field(body, absent, -1), -1) << absent;
  for (const char* beyond : {"fraction", "huge", "smallest"}) {
    EXPECT_THROW(BoundedInteger::field(body, beyond, -1), BoundedInteger::OutOfRange) << beyond;
  }
  EXPECT_EQ(BoundedInteger::text(u"abc", 4), 4);
  EXPECT_THROW(BoundedInteger::text(u"99999999999999999999", 4), BoundedInteger::OutOfRange);
}

TEST(BoundedIntegerTest, RemainderIsNeverNegative) {
  EXPECT_EQ(BoundedInteger::remainder(7, 5), 2);
  EXPECT_EQ(BoundedInteger::remainder(-7, 5), 3);
  // The smallest value has no positive counterpart in 64 bits, so negating it first would
  // overflow. C++ gives -8 for its remainder by 10, and adding 10 makes 2, just as -7 by 5 goes
  // from -2 to 3.
  EXPECT_EQ(BoundedInteger::remainder(std::numeric_limits<qint64>::min(), 10), 2);
  EXPECT_EQ(BoundedInteger::remainder(std::numeric_limits<qint64>::max(), 10), 7);
}

}  // namespace

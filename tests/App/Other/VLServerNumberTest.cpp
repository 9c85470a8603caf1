/*
 * Checks how loosely typed numbers from server replies become bounded integers. integer() keeps
 * the sign, count() also raises negatives to 0, clamped() takes explicit bounds and stepped() adds
 * to a count without leaving its range. Unreadable input gives 0 rather than an error.
 */
#include "Other/VLServerNumber.h"

#include "Foundation/JSON.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include <cmath>
#include <limits>

namespace {
constexpr qint32 kInt32Max = std::numeric_limits<qint32>::max();
constexpr qint64 kInt64Max = std::numeric_limits<qint64>::max();
}  // namespace

TEST(VLServerNumber, ReadsRepliesAndModelDoublesIntoTheFieldsRange) {
  struct Case {
    QJsonValue value;
    qint32 integer;
    qint32 count;
  };
  // Fractions are cut towards zero, so -7.9 gives -7, not -8, and 0 as a count. 2^40 =
  // 1,099,511,627,776 stops at 2,147,483,647 instead of wrapping to its low 32 bits.
  const Case cases[] = {
      {12, 12, 12},
      {QStringLiteral("34"), 34, 34},
      {7.9, 7, 7},
      {-7.9, -7, 0},
      {1e300, kInt32Max, kInt32Max},
      {-1e300, std::numeric_limits<qint32>::min(), 0},
      {double(qint64(1) << 40), kInt32Max, kInt32Max},
      {std::nan(""), 0, 0},
      {QJsonValue::Null, 0, 0},
      {QJsonValue::Undefined, 0, 0},
      {QStringLiteral("many"), 0, 0},
      {QJsonArray{5}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.toVariant().toString().toStdString());
    EXPECT_EQ(VLServerNumber::integer<qint32>(c.value), c.integer);
    EXPECT_EQ(VLServerNumber::count<qint32>(c.value), c.count);
  }
}

TEST(VLServerNumber, ClampsToAFieldsOwnBounds) {
  EXPECT_EQ(VLServerNumber::clamped(2.5, 0, 4), 2);
  EXPECT_EQ(VLServerNumber::clamped(9.0, 0, 4), 4);
  EXPECT_EQ(VLServerNumber::clamped(-3.0, 0, 4), 0);
  EXPECT_EQ(VLServerNumber::clamped(std::numeric_limits<double>::infinity(), 0, 359999), 359999);
  // Without a template argument the result has the 64-bit range.
  EXPECT_EQ(VLServerNumber::integer(1e300), kInt64Max);
  // A count a model read as a double from text, as the collections' total is.
  EXPECT_EQ(VLServerNumber::count<qint32>(jsonDouble(QJsonValue(QStringLiteral("1e999")))), kInt32Max);
}

TEST(VLServerNumber, SteppedCountsStayBetweenZeroAndTheTypesLargest) {
  EXPECT_EQ(VLServerNumber::stepped(QJsonValue(41), 1), 42);
  EXPECT_EQ(VLServerNumber::stepped(QStringLiteral("0"), -1), 0);
  EXPECT_EQ(VLServerNumber::stepped<qint32>(kInt32Max, 1), kInt32Max);
  // The start value is brought into range before the step: -5 counts as 0 and gives 1, not -4
  // raised to 0.
  EXPECT_EQ(VLServerNumber::stepped<qint32>(-5, 1), 1);
  // kInt64Max as a double rounds up to 2^63, one past the largest qint64, so a plain conversion
  // back would be undefined.
  EXPECT_EQ(VLServerNumber::stepped(double(kInt64Max), 1), kInt64Max);
  EXPECT_EQ(VLServerNumber::stepped(QJsonValue::Null, 1), 1);
}
